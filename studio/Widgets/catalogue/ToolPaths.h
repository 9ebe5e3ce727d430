#pragma once

// The paths of the tools in the catalogue, shared by the handlers, the controls and the tool creation.

namespace Veltrane::AbxVeraZizovi::ToolPaths
{

inline constexpr char kHistogram[] = "ZarnImage::Histogram::Compute";
inline constexpr char kCanny[] = "ZarnImage::CannyEdgeDetector";
inline constexpr char kHarris[] = "ZarnImage::HarrisCornerDetector";
inline constexpr char kHitAndMiss[] = "ZarnImage::HitAndMiss";
inline constexpr char kGreyStatistics[] = "ZarnImage::Image Statistics::Gray Scale";
inline constexpr char kColourStatistics[] = "ZarnImage::Image Statistics::Color";
inline constexpr char kGreyThreshold[] = "ZarnImage::Threshold";
inline constexpr char kColourThreshold[] = "ZarnColor::Threshold";
inline constexpr char kBlobs[] = "ZarnObject::New ZarnObject Tool";
inline constexpr char kMinMax[] = "ZarnObject::Make Min Max";
inline constexpr char kGreySingleThreshold[] = "SegmentationMethod::GrayscaleSingleThreshold";
inline constexpr char kGreyDoubleThreshold[] = "SegmentationMethod::GrayscaleDoubleThreshold";
inline constexpr char kLabeledImage[] = "SegmentationMethod::LabeledImage";
inline constexpr char kReferenceImage[] = "SegmentationMethod::ReferenceImage";
inline constexpr char kImageRange[] = "SegmentationMethod::ImageRange";
inline constexpr char kColourSingleThreshold[] = "SegmentationMethod::ColorSingleThreshold";
inline constexpr char kColourRangeThreshold[] = "SegmentationMethod::ColorRangeThreshold";

} // namespace Veltrane::AbxVeraZizovi::ToolPaths
