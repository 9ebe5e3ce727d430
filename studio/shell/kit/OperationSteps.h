#pragma once

#include "core/EError.h"
#include "documents/PkvImgDoc.h"

#include <functional>

// The steps of an Execute. ZarnDialog::Run strings them together; pages and tool windows take those that they need.

namespace Veltrane::TalvekStudio
{

/// Records the "SetSize" line, then gives the destination the source's size. Both return the library's error instead of
/// throwing it. ResizeImageLike does nothing, and returns an error, for an image that is neither grey nor colour.
Ambrix::EError SetSizeFromImage(Ambrix::EBaseROI* destination, const Ambrix::EBaseROI* source);
Ambrix::EError ResizeImageLike(Ambrix::EBaseROI* destination, const Ambrix::EBaseROI* source);

/// Gives an image or ROI of an open document the size of the model where the two differ, and updates that document.
/// Resizing wipes an image, so a destination that is, or holds, one of the operands is left alone. Returns false after
/// reporting that, or a failed resize, under the caption.
bool SizeDestinationLike(Ambrix::EBaseROI* destination, const Ambrix::EBaseROI* model,
                         const std::vector<const Ambrix::EBaseROI*>& operands, const std::string& failureCaption);

/// For an operation that writes only part of its destination: calls `size`, and if that resizes an image, makes the
/// image black and records it. Returns what `size` returns.
bool BlackenIfResized(Ambrix::EBaseROI* destination, const std::function<bool()>& size);

/// The microseconds that GetOperationTime gives count from StartOperationTimer.
void StartOperationTimer();
int GetOperationTime();

/// Runs library calls. Returns false after showing the text of their EException under the caption.
bool RunReported(const std::string& failureCaption, const std::function<void()>& call);

/// As RunReported; after a success the execution-time bar shows the name and the time of the call.
bool RunTimed(const std::string& name, const std::string& failureCaption, const std::function<void()>& call);

/// As RunTimed, but the bar also shows the time of a call that fails.
bool RunAlwaysTimed(const std::string& name, const std::string& failureCaption, const std::function<void()>& call);

/// After an operation has written into a document: redraws it, tells all windows and marks it modified.
void PublishResult(PkvImgDoc& document);

} // namespace Veltrane::TalvekStudio
