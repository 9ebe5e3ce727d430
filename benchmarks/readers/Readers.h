#pragma once

#include "core/EImage.h"

#include <string>
#include <vector>

namespace Veltrane::ReadRates
{

enum class CodeKind
{
    BarCode,
    MatrixCode,
    QRCode
};

/// The symbology of an image that holds no code.
constexpr std::string_view kNoSymbology = "none";

/// What both matrix code readers may spend on an image.
constexpr int kMatrixCodeTimeOutMs = 2000;

/// The bytes of each symbol found, presented as expected.tsv has them: UPC as 13 digits, Codabar with its start and
/// stop letters if the reader gives them, DataBar with its leading 01, GS1 without brackets and with the byte 29
/// between fields.
using Payloads = std::vector<std::string>;

/// Reads an image whose symbology is as expected.tsv names it. An EException counts as reading nothing.
using ReadFunction = Payloads (*)(Ambrix::EROIBW8& image, const std::string& symbology);

/// Enters one of our readers, from a file of its own:
///
///     const Registration registration(CodeKind::QRCode, ReadQRCodes);
struct Registration
{
    Registration(CodeKind kind, ReadFunction read);
};

/// Null if none is registered.
ReadFunction OurReader(CodeKind kind);

/// Which perspective modes our QR code reader tries: by default the basic one and, if that reads nothing, the improved
/// one.
enum class QRModes
{
    BasicThenImproved,
    Basic,
    Improved
};

extern QRModes g_qrModes;

/// The independent reader that ours is compared with: libdmtx for matrix codes, else ZBar.
ReadFunction PeerReader(CodeKind kind);

} // namespace Veltrane::ReadRates
