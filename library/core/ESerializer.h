#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace Veltrane::Ambrix
{

class EFileSerializer;

/// Reads or writes an object field by field, so that one function describes both directions.
/// A label names the field for the reader of the code and is not stored.
class ESerializer
{
public:
    virtual ~ESerializer() = default;

    /// Throws EError_CouldNotOpenFile.
    static std::unique_ptr<EFileSerializer> CreateFileReader(const std::string& path);

    /// The file is replaced only by EFileSerializer::Close. Throws EError_CouldNotOpenFile.
    static std::unique_ptr<EFileSerializer> CreateFileWriter(const std::string& path);

    /// The direction. A file serializer that has been closed, or failed to open, does neither.
    virtual bool IsReading() const = 0;
    virtual bool IsWriting() const = 0;

    /// What can still be read; 0 while writing.
    virtual uint64_t GetBytesLeft() const = 0;

    /// Moves raw bytes. Throws EError_SerializerNotOpen, EError_FileErrorWhileReading or EError_FileErrorWhileWriting.
    void Serialize(void* bytes, size_t count, [[maybe_unused]] const char* label) { Transfer(bytes, count); }

    /// A number or an enumerator, at its own size. An enumerator that was read still needs its range checked.
    template <class Field>
    requires(std::is_arithmetic_v<Field> || std::is_enum_v<Field>) void Serialize(Field& field, const char* label)
    {
        static_assert(std::endian::native == std::endian::little, "Files are little-endian.");
        static_assert(!std::is_same_v<Field, bool>, "Say how a flag is stored: SerializeAs<int32_t> or <uint8_t>.");
        Serialize(&field, sizeof field, label);
    }

    /// A field that the file stores as another type, such as a bool as an int32_t.
    template <class Stored, class Field>
    void SerializeAs(Field& field, const char* label)
    {
        auto stored = static_cast<Stored>(field);
        Serialize(stored, label);
        if (IsReading())
            field = static_cast<Field>(stored);
    }

    /// A 32-bit length and the characters. Reading a length of 0 or less leaves the text as it is. Throws
    /// EError_ObjectTooLargeToSerialize for a text of more than 2^31 - 1 bytes, and EError_FileErrorWhileReading for a
    /// length that the rest of the input cannot hold.
    void Serialize(std::string& text, const char* label);

    /// Writes or reads a 32-bit number of records, checks it as CheckBytesLeft does, and returns it. Writing more than
    /// 2^31 - 1 throws EError_ObjectTooLargeToSerialize.
    size_t SerializeCount(size_t count, size_t minBytesPerRecord, const char* label);

    /// While reading, throws EError_FileErrorWhileReading unless that many records can follow.
    void CheckBytesLeft(uint64_t count, uint64_t bytesPerRecord) const;

protected:
    virtual void Transfer(void* bytes, size_t count) = 0;
};

/// A serializer over a file. A writer fills a temporary file beside the target, and discards it unless it is closed.
class EFileSerializer final : public ESerializer
{
public:
    ~EFileSerializer() override;
    EFileSerializer(const EFileSerializer&) = delete;
    EFileSerializer& operator=(const EFileSerializer&) = delete;

    bool IsReading() const override { return m_file && m_temporaryPath.empty(); }
    bool IsWriting() const override { return m_file && !m_temporaryPath.empty(); }
    uint64_t GetBytesLeft() const override { return m_bytesLeft; }

    /// The byte that comes next, counted from the start of the file.
    uint64_t GetPosition() const { return m_position; }

    /// Goes to a byte of the file, as the formats whose parts point at one another need. A reader may go past the end,
    /// where nothing is left. Throws EError_SerializerNotOpen, EError_FileErrorWhileReading or
    /// EError_FileErrorWhileWriting.
    void Seek(uint64_t position);

    /// Puts what was written in the target's place. Throws EError_FileErrorWhileWriting.
    void Close();

private:
    friend ESerializer;
    EFileSerializer() = default;

    void Transfer(void* bytes, size_t count) override;

    std::FILE* m_file = nullptr;
    uint64_t m_size = 0; ///< Of a reader's file.
    uint64_t m_position = 0;
    uint64_t m_bytesLeft = 0;
    std::string m_path;
    std::string m_temporaryPath;
};

/// A serializer over bytes in memory.
class EMemorySerializer final : public ESerializer
{
public:
    /// A writer.
    EMemorySerializer() = default;

    /// A reader.
    explicit EMemorySerializer(std::string bytes) : m_bytes(std::move(bytes)), m_isReading(true) {}

    bool IsReading() const override { return m_isReading; }
    bool IsWriting() const override { return !m_isReading; }
    uint64_t GetBytesLeft() const override { return m_isReading ? m_bytes.size() - m_position : 0; }

    /// What a writer has written, or the whole input of a reader.
    const std::string& GetBytes() const { return m_bytes; }

private:
    void Transfer(void* bytes, size_t count) override;

    std::string m_bytes;
    size_t m_position = 0;
    bool m_isReading = false;
};

/// Replaces a file by what a function writes, or leaves it as it was if anything throws.
void SaveToFile(const std::string& path, const std::function<void(ESerializer&)>& write);

/// The word that a stored object starts with: 'E', the object's type, its version and the exclusive or of the three.
constexpr uint32_t MakeObjectHeader(uint8_t objectType, uint8_t version)
{
    constexpr uint32_t kFileSignature = 'E';
    return kFileSignature | objectType << 8 | version << 16 | (kFileSignature ^ objectType ^ version) << 24;
}

/// Writes an object header, or reads one and compares it with the given. Returns the stored version.
/// Throws EError_UnsupportedFileVersion for a later version, and EError_BadFileFormat for any other difference.
int SerializeObjectHeader(ESerializer& serializer, uint32_t header);

} // namespace Veltrane::Ambrix
