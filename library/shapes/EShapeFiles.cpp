// Model files: a signature, the root's type and the root's record, which holds those of its daughters.

#include "core/ESerializer.h"
#include "core/engine/Checks.h"
#include "core/engine/RecordingReader.h"
#include "shapes/internal/ShapeRegistry.h"

#include <algorithm>
#include <new>

namespace Veltrane::Ambrix
{
namespace
{

/// Earlier files hold the index of a type's bit.
constexpr int kFirstVersionWithTypeBits = 3;

/// Counts the generations that the calling thread is reading, so that no file can exhaust its stack.
class NestingPelk
{
public:
    NestingPelk()
    {
        Check(s_depth < kMaxDepth, EError_BadFileFormat);
        ++s_depth;
    }
    ~NestingPelk() { --s_depth; }
    NestingPelk(const NestingPelk&) = delete;
    NestingPelk& operator=(const NestingPelk&) = delete;

private:
    static constexpr int kMaxDepth = 256;
    static inline thread_local int s_depth = 0;
};

struct Signature
{
    uint8_t objectClass;
    uint8_t version;

    explicit Signature(uint32_t word)
        : objectClass(static_cast<uint8_t>(word >> 8)), version(static_cast<uint8_t>(word >> 16))
    {
    }
};

EError UnexpectedClassError(ModelClass modelClass)
{
    switch (modelClass)
    {
    case ModelClass::WorldShape: return EError_UnexpectedWorldShape;
    case ModelClass::FrameShape: return EError_UnexpectedFrameShape;
    case ModelClass::PointShape: return EError_UnexpectedPointShape;
    case ModelClass::LineShape: return EError_UnexpectedLineShape;
    case ModelClass::CircleShape: return EError_UnexpectedCircleShape;
    case ModelClass::RectangleShape: return EError_UnexpectedRectangleShape;
    case ModelClass::WedgeShape: return EError_UnexpectedWedgeShape;
    case ModelClass::PointGauge: return EError_UnexpectedPointGauge;
    case ModelClass::LineGauge: return EError_UnexpectedLineGauge;
    case ModelClass::CircleGauge: return EError_UnexpectedCircleGauge;
    case ModelClass::RectangleGauge: return EError_UnexpectedRectangleGauge;
    case ModelClass::WedgeGauge: return EError_UnexpectedWedgeGauge;
    case ModelClass::BarCode: return EError_UnexpectedBarCodeModel;
    // No shape of the library has these classes, whose codes other objects' files share: a matcher's header is that
    // of a BGA component. Such a file is told as one of no shape at all.
    case ModelClass::BgaComponent:
    case ModelClass::BgaArray:
    case ModelClass::BgaBall: break;
    }
    return EError_UnexpectedShapeType;
}

/// Writes a signature, or reads one and compares it. Returns the file's version.
int SerializeSignature(ESerializer& serializer, uint32_t expectedWord)
{
    uint32_t word = expectedWord;
    serializer.Serialize(word, serializer.IsReading() ? "un32FileSignature" : "un32Signature");

    const Signature found(word), expected(expectedWord);
    Check(word == MakeObjectHeader(found.objectClass, found.version), EError_BadFileFormat);
    Check(found.objectClass == expected.objectClass, UnexpectedClassError(ModelClass{found.objectClass}));
    Check(found.version <= expected.version, EError_UnsupportedModelFileVersion);
    return found.version;
}

/// Returns the type that was written or read. An index that names no bit gives 0, which is no type.
uint32_t SerializeType(ESerializer& serializer, int version, uint32_t type)
{
    serializer.Serialize(type, "eType");
    if (serializer.IsWriting() || version >= kFirstVersionWithTypeBits)
        return type;
    return type < 32 ? 1u << type : 0;
}

} // namespace

uint32_t EShape::MakeSignature(ModelClass modelClass)
{
    return MakeObjectHeader(static_cast<uint8_t>(modelClass), kModelVersion);
}

void EShape::Save(const std::string& path, bool daughters)
{
    SaveToFile(path, [&](ESerializer& writer) { SerializeModelFile(writer, daughters); });
}

void EShape::Load(const std::string& path, bool daughters)
try
{
    // The signature comes first, so that a file of another kind is refused before anything else is read. The file is
    // read once, no further than the model goes: the trial keeps what it read, and the shape takes it from there, so
    // that it sees what the trial saw even where another program writes the file meanwhile.
    const auto file = ESerializer::CreateFileReader(path);
    std::unique_ptr<EShape> trial = MakeTrialShape();
    if (trial->GetSignature() != GetSignature() || trial->GetType() != GetType())
        return SerializeModelFile(*file, daughters);

    RecordingReader recording(*file);
    trial->SerializeModelFile(recording, daughters);
    trial.reset();
    EMemorySerializer model(recording.TakeBytes());
    SerializeModelFile(model, daughters);
}
catch (const std::bad_alloc&)
{
    Throw(EError_NotEnoughMemory);
}

void EShape::SerializeModelFile(ESerializer& serializer, bool daughters)
try
{
    const int version = SerializeSignature(serializer, GetSignature());
    const uint32_t type = GetType();
    Check(SerializeType(serializer, version, type) == type, EError_RootShapeTypeMismatch);
    Serialize(serializer, version, daughters);
}
catch (const std::bad_alloc&)
{
    Throw(EError_NotEnoughMemory);
}

void EShape::Serialize(ESerializer& serializer, int version, bool daughters)
{
    uint32_t behavior = m_behavior;
    SerializeShapeVersion(serializer);
    serializer.Serialize(m_draggingMode, "m_eDraggingMode");
    serializer.Serialize(m_name, "m_Name");
    serializer.Serialize(behavior, "m_un32Behavior");

    if (serializer.IsReading())
    {
        TakeBehavior(behavior);
        ReadDaughters(serializer, version, (behavior & EShapeBehavior_Indexed) != 0, daughters);
    }
    else
    {
        WriteDaughters(serializer, version, daughters);
    }
}

void EShape::WriteDaughters(ESerializer& serializer, int version, bool daughters) const
{
    int count = daughters ? GetMaxIndex() : 0;
    serializer.Serialize(count, "un32MaxIndex");
    for (int index = 0; index < count; ++index)
    {
        EShape* daughter = GetDaughter(index);
        SerializeType(serializer, version, daughter ? daughter->GetType() : EShapeType_Empty);
        if (daughter)
            daughter->Serialize(serializer, version, true);
    }
}

void EShape::ReadDaughters(ESerializer& serializer, int version, bool indexed, bool keep)
{
    const NestingPelk nesting;
    int count = 0;
    serializer.Serialize(count, "un32MaxIndex");
    Check(count >= 0 && static_cast<uint64_t>(count) <= serializer.GetBytesLeft() / sizeof(uint32_t),
          EError_BadFileFormat);
    if (keep && indexed)
        SetIndexed(count);

    for (int index = 0; index < count; ++index)
    {
        const uint32_t type = SerializeType(serializer, version, EShapeType_Empty);
        if (type == EShapeType_Empty)
            continue;

        // Daughters that are not wanted are read all the same: the shape's own fields come after them.
        std::unique_ptr<EShape> daughter = CreateShape(type);
        daughter->Serialize(serializer, version, true);
        if (!keep)
            continue;
        indexed ? daughter->Attach(this, index) : daughter->Attach(this);
        daughter.release()->SetLibraryCreated(true);
    }
}

} // namespace Veltrane::Ambrix
