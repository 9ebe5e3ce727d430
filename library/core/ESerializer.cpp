#include "core/ESerializer.h"

#include "core/engine/Checks.h"

#include <atomic>
#include <cstring>
#include <filesystem>
#include <limits>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Veltrane::Ambrix
{
namespace
{

namespace fs = std::filesystem;

constexpr size_t kMaxStoredCount = std::numeric_limits<int32_t>::max();

/// Creates a file in the target's folder, from where it can be renamed in one step.
std::FILE* CreateFileBeside(const fs::path& target, std::string& path)
{
    static std::atomic<unsigned> serial;
    for (;;)
    {
        path = target.parent_path() / (".ambrix-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
        std::FILE* file = std::fopen(path.c_str(), "wbxe");
        if (file || errno != EEXIST)
            return file;
    }
}

/// The system would take the path as it stands before the NUL, and the format from what follows it.
void CheckPathHasNoNul(const std::string& path)
{
    if (path.find('\0') != path.npos)
        throw EException(EError_CouldNotOpenFile, "The path holds a NUL character - Check file pathname");
}

} // namespace

std::unique_ptr<EFileSerializer> ESerializer::CreateFileReader(const std::string& path)
{
    CheckPathHasNoNul(path);
    // The size is that of the file opened, not of whatever the path names by now: another program may replace it
    // meanwhile. Opening does not wait for a pipe's writer; anything but a regular file is refused.
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    Check(descriptor >= 0, EError_CouldNotOpenFile);
    struct stat status = {};
    std::FILE* file = nullptr;
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
        fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) == 0)
        file = fdopen(descriptor, "rb");
    if (!file)
        close(descriptor);
    Check(file != nullptr, EError_CouldNotOpenFile);

    std::unique_ptr<EFileSerializer> reader(new EFileSerializer);
    reader->m_file = file;
    reader->m_size = reader->m_bytesLeft = static_cast<uint64_t>(status.st_size);
    return reader;
}

std::unique_ptr<EFileSerializer> ESerializer::CreateFileWriter(const std::string& path)
{
    CheckPathHasNoNul(path);
    // The rename must not get round what protects the old file, nor replace a link or a device.
    std::error_code error;
    const fs::path target = fs::weakly_canonical(path, error);
    Check(!error && target.has_filename(), EError_CouldNotOpenFile);
    const fs::file_status old = fs::status(target, error);
    Check(!fs::exists(old) || (fs::is_regular_file(old) && access(target.c_str(), W_OK) == 0), EError_CouldNotOpenFile);

    std::unique_ptr<EFileSerializer> writer(new EFileSerializer);
    std::string temporaryPath;
    writer->m_file = CreateFileBeside(target, temporaryPath);
    Check(writer->m_file != nullptr, EError_CouldNotOpenFile);
    writer->m_temporaryPath = std::move(temporaryPath);
    writer->m_path = target;
    if (fs::exists(old))
        fs::permissions(writer->m_temporaryPath, old.permissions(), error);
    return writer;
}

void ESerializer::Serialize(std::string& text, const char* label)
{
    Check(text.size() <= kMaxStoredCount, EError_ObjectTooLargeToSerialize);
    auto length = static_cast<int32_t>(text.size());
    Serialize(length, label);
    if (length <= 0)
        return;

    CheckBytesLeft(length, 1);
    text.resize(length);
    Serialize(text.data(), text.size(), label);
}

size_t ESerializer::SerializeCount(size_t count, size_t minBytesPerRecord, const char* label)
{
    Check(IsReading() || count <= kMaxStoredCount, EError_ObjectTooLargeToSerialize);
    SerializeAs<uint32_t>(count, label);
    CheckBytesLeft(count, minBytesPerRecord);
    return count;
}

void ESerializer::CheckBytesLeft(uint64_t count, uint64_t bytesPerRecord) const
{
    if (IsReading() && bytesPerRecord != 0)
        Check(count <= GetBytesLeft() / bytesPerRecord, EError_FileErrorWhileReading);
}

EFileSerializer::~EFileSerializer()
{
    if (m_file)
        std::fclose(m_file);
    if (!m_temporaryPath.empty())
        std::remove(m_temporaryPath.c_str());
}

void EFileSerializer::Close()
{
    const bool wasWriting = IsWriting();
    const bool flushed = !m_file || std::fclose(std::exchange(m_file, nullptr)) == 0;
    m_bytesLeft = m_position = 0;
    if (wasWriting)
    {
        Check(flushed && std::rename(m_temporaryPath.c_str(), m_path.c_str()) == 0, EError_FileErrorWhileWriting);
        m_temporaryPath.clear();
    }
}

void EFileSerializer::Seek(uint64_t position)
{
    Check(m_file != nullptr, EError_SerializerNotOpen);
    const EError error = IsWriting() ? EError_FileErrorWhileWriting : EError_FileErrorWhileReading;
    Check(position <= static_cast<uint64_t>(std::numeric_limits<long>::max()) &&
              std::fseek(m_file, static_cast<long>(position), SEEK_SET) == 0,
          error);
    m_position = position;
    if (IsReading())
        m_bytesLeft = position < m_size ? m_size - position : 0;
}

void EFileSerializer::Transfer(void* bytes, size_t count)
{
    Check(m_file != nullptr, EError_SerializerNotOpen);
    if (count == 0)
        return;

    if (IsWriting())
    {
        Check(std::fwrite(bytes, 1, count, m_file) == count, EError_FileErrorWhileWriting);
        m_position += count;
        return;
    }
    Check(count <= m_bytesLeft && std::fread(bytes, 1, count, m_file) == count, EError_FileErrorWhileReading);
    m_bytesLeft -= count;
    m_position += count;
}

void EMemorySerializer::Transfer(void* bytes, size_t count)
{
    if (count == 0)
        return;

    if (IsWriting())
    {
        m_bytes.append(static_cast<const char*>(bytes), count);
        return;
    }
    CheckBytesLeft(count, 1);
    std::memcpy(bytes, m_bytes.data() + m_position, count);
    m_position += count;
}

void SaveToFile(const std::string& path, const std::function<void(ESerializer&)>& write)
{
    const auto writer = ESerializer::CreateFileWriter(path);
    write(*writer);
    writer->Close();
}

int SerializeObjectHeader(ESerializer& serializer, uint32_t header)
{
    const auto signatures = static_cast<uint16_t>(header);
    const auto version = static_cast<uint8_t>(header >> 16);

    uint16_t storedSignatures = signatures;
    serializer.Serialize(storedSignatures, "signatures");
    Check(storedSignatures == signatures, EError_BadFileFormat);

    uint8_t storedVersion = version;
    serializer.Serialize(storedVersion, "version");
    Check(storedVersion <= version, EError_UnsupportedFileVersion);

    const auto checksum = static_cast<uint8_t>(signatures ^ signatures >> 8 ^ storedVersion);
    uint8_t storedChecksum = checksum;
    serializer.Serialize(storedChecksum, "checksum");
    Check(storedChecksum == checksum, EError_BadFileFormat);
    return storedVersion;
}

} // namespace Veltrane::Ambrix
