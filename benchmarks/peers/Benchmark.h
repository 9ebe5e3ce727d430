#pragma once

#include "core/EImage.h"

#include <opencv2/imgproc.hpp>

#include <functional>
#include <initializer_list>
#include <string>

// A group of cases is one file:
//
//     const Cases cases = {
//         {"point/invert", [](Bench& bench) {
//              EImageBW8 ours = bench.Output();
//              cv::Mat theirs;
//              bench.Compare([&] { ZarnImage::Oper(EArithmeticLogicOperation_Invert, &bench.grey, &ours); },
//                            [&] { cv::bitwise_not(AsMat(bench.grey), theirs); },
//                            [&] { return LargestDifference(ours, theirs) == 0; });
//          }},
//     };

namespace Veltrane::Benchmarks
{

/// What a case works with.
class Bench
{
public:
    /// The scene, in both pixel types. A case does not change it.
    Ambrix::EImageBW8 grey;
    Ambrix::EImageC24 color;

    /// A black image of the scene's size.
    template <class Image = Ambrix::EImageBW8>
    Image Output() const
    {
        return Image(grey.GetWidth(), grey.GetHeight());
    }

    /// Runs both once, which warms them and lets them allocate their outputs; asks whether our result is right; then
    /// times them in turn and prints the case's line.
    void Compare(const std::function<void()>& ours, const std::function<void()>& peer,
                 const std::function<bool()>& isRight);

    /// Runs the cases whose names start with the filter. False if one was wrong, or if there was none.
    bool RunCases(const std::string& filter);

private:
    std::string m_case;
    bool m_allRight = true;
};

struct Case
{
    std::string name; ///< "group/operation", without blanks.
    std::function<void(Bench&)> run;
};

/// Registers cases when the program starts.
struct Cases
{
    Cases(std::initializer_list<Case> cases);
};

/// The same pixels, as the peer sees them.
cv::Mat AsMat(const Ambrix::EBaseROI& roi);

/// The largest difference of any component, leaving out a margin along the edges.
double LargestDifference(const Ambrix::EBaseROI& ours, const cv::Mat& theirs, int margin = 0);

} // namespace Veltrane::Benchmarks
