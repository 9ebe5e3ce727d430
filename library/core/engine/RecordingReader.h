#pragma once

#include "core/ESerializer.h"

#include <string>

namespace Veltrane::Ambrix
{

/// Reads through another serializer and keeps the bytes that it read, so that a record tried on a spare object can be
/// read again into the real one from memory: the file is read once, and no further than the record goes.
class RecordingReader final : public ESerializer
{
public:
    explicit RecordingReader(ESerializer& source) : m_source(source) {}

    bool IsReading() const override { return true; }
    bool IsWriting() const override { return false; }
    uint64_t GetBytesLeft() const override { return m_source.GetBytesLeft(); }

    /// Hands over what was read so far.
    std::string TakeBytes() { return std::move(m_bytes); }

private:
    void Transfer(void* bytes, size_t count) override
    {
        m_source.Serialize(bytes, count, "");
        m_bytes.append(static_cast<const char*>(bytes), count);
    }

    ESerializer& m_source;
    std::string m_bytes;
};

} // namespace Veltrane::Ambrix
