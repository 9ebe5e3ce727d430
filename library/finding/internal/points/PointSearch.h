#pragma once

#include "finding/internal/FinderModel.h"

namespace Veltrane::Ambrix::ZarnFind_Internals
{

/// Searches a model of edges or thin structures from the top of a pyramid down, and adds the gradients that it needs.
/// Throws EError_InternalError_91 for an unknown contrast mode, or EError_TooManyFindPoses for too many poses.
SearchResult FindPoints(const FinderModel& model, Pyramid& pyramid, const EPatternFinderSettings& settings);

} // namespace Veltrane::Ambrix::ZarnFind_Internals
