#pragma once

#include "core/ESerializer.h"
#include "geometry/RecordVersion.h"

namespace Veltrane::Ambrix
{

/// In earlier model files the records of gauges and transitions have no version of their own.
inline constexpr int kFirstModelWithGaugeVersions = 4;

/// Writes or reads the byte that starts such a record. Returns it, or 0 in a file that is too old to have one.
/// Throws EError_UnsupportedShapeVersion.
inline int SerializeGaugeVersion(ESerializer& serializer, int modelVersion)
{
    return modelVersion >= kFirstModelWithGaugeVersions
               ? SerializeShapeVersion(serializer, EError_UnsupportedShapeVersion)
               : 0;
}

} // namespace Veltrane::Ambrix
