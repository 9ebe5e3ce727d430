#pragma once

#include "core/DestroyNotifier.h"
#include "qrcode/EQRCodeTypes.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Veltrane::Ambrix
{

/// One data segment of a QR code's message.
class EQRCodeDecodedStreamPart
{
public:
    /// An empty part, and one as the reader makes it.
    EQRCodeDecodedStreamPart() = default;
    EQRCodeDecodedStreamPart(EQRCodeEncoding encoding, std::vector<std::uint8_t> data)
        : m_encoding(encoding), m_data(std::move(data))
    {
    }

    /// How the characters of the segment were packed.
    EQRCodeEncoding GetEncoding() const { return m_encoding; }

    /// The characters as the symbol holds them: ASCII for the numeric and alphanumeric encodings, raw bytes, or two
    /// Shift JIS bytes for each Kanji. No character set is converted.
    const std::vector<std::uint8_t>& GetData() const { return m_data; }

    /// Tells its listener when the part is destroyed.
    DestroyNotifier& GetDestroyNotifier() { return m_destroyNotifier; }

private:
    EQRCodeEncoding m_encoding = EQRCodeEncoding_Byte;
    std::vector<std::uint8_t> m_data;
    DestroyNotifier m_destroyNotifier;
};

/// What a QR code says. The message is the data of the parts, joined.
class EQRCodeDecodedStream
{
public:
    /// An empty stream, and one as the reader makes it.
    EQRCodeDecodedStream() = default;
    EQRCodeDecodedStream(EQRCodeCoding coding, int applicationIndicator, std::vector<std::uint8_t> data,
                         std::vector<EQRCodeDecodedStreamPart> parts)
        : m_coding(coding), m_applicationIndicator(applicationIndicator), m_data(std::move(data)),
          m_parts(std::move(parts))
    {
    }

    /// Whether FNC1 appears, and where.
    EQRCodeCoding GetCoding() const { return m_coding; }

    /// The value, 0 to 255, that follows FNC1 in second position; 0 when there is none.
    int GetApplicationIndicator() const { return m_applicationIndicator; }

    /// The start of the corrected bit stream, still packed: as many codewords as the parts have bytes, or all.
    const std::vector<std::uint8_t>& GetData() const { return m_data; }

    /// The data segments, in the order of the stream.
    const std::vector<EQRCodeDecodedStreamPart>& GetParts() const { return m_parts; }

    /// Tells its listener when the stream is destroyed.
    DestroyNotifier& GetDestroyNotifier() { return m_destroyNotifier; }

private:
    EQRCodeCoding m_coding = EQRCodeCoding_Basic;
    int m_applicationIndicator = 0;
    std::vector<std::uint8_t> m_data;
    std::vector<EQRCodeDecodedStreamPart> m_parts;
    DestroyNotifier m_destroyNotifier;
};

} // namespace Veltrane::Ambrix
