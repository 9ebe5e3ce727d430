#pragma once

#include <mutex>

// The three process-wide locks. A thread may take one again while it holds it.

namespace Veltrane::Ambrix
{

/// Guards the links and the placements of all images and ROIs.
std::recursive_mutex& GetRoiTreeCriticalSection();

/// Guards the shape trees and the filter of their top mothers.
std::recursive_mutex& GetShapesCriticalSection();

/// Guards the reading and writing of image files.
std::recursive_mutex& GetImageFileCriticalSection();

} // namespace Veltrane::Ambrix
