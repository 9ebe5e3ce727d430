#pragma once

#include "core/EError.h"

namespace Veltrane::Ambrix
{

class ESerializer;

/// The version that model files, and each record in them, are written with.
inline constexpr int kModelVersion = 16;

/// Writes or reads the byte that starts the record of a value, a shape or a gauge, and returns it.
/// Throws the given error for a version above kModelVersion.
int SerializeShapeVersion(ESerializer& serializer, EError tooNew = EError_UnsupportedFileVersion);

} // namespace Veltrane::Ambrix
