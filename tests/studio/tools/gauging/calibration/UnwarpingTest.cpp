#include "documents/PkvImgDoc.h"
#include "framework/Script.h"
#include "support/Images.h"
#include "support/replay/Replay.h"
#include "support/studio/Studio.h"
#include "tools/gauging/GaugingTools.h"
#include "tools/gauging/calibration/PkvEInspectFrame.h"
#include "tools/gauging/calibration/PkvEInspectSheet.h"

#include <cmath>
#include <queue>

using namespace Veltrane::Ambrix;
using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;
using testing::HasSubstr;

namespace
{

constexpr int kWidth = 640, kHeight = 480;
constexpr float kSpacing = 40, kRadius = 6, kStrength = 4e-7f;

/// Dark dots of a square grid, pushed outwards by a radial distortion about the image centre. Each pixel is the dot's
/// coverage over 4 x 4 samples, so that the dots' centroids are exact to a small fraction of a pixel.
EImageBW8 DistortedGrid()
{
    return MakeImage<EBW8>(kWidth, kHeight, [](int x, int y) {
        int inside = 0;
        for (int sy = 0; sy < 4; ++sy)
            for (int sx = 0; sx < 4; ++sx)
            {
                const float dx = x + (sx + 0.5f) / 4 - 0.5f - kWidth / 2.f;
                const float dy = y + (sy + 0.5f) / 4 - 0.5f - kHeight / 2.f;
                // Invert r' = r (1 + k r²) by a few fixed-point steps.
                const float distorted = std::hypot(dx, dy);
                float r = distorted;
                for (int step = 0; step < 8; ++step)
                    r = distorted / (1 + kStrength * r * r);
                const float scale = distorted > 0 ? r / distorted : 1;
                const float u = dx * scale, v = dy * scale;
                const float du = u - std::round(u / kSpacing) * kSpacing, dv = v - std::round(v / kSpacing) * kSpacing;
                inside += du * du + dv * dv <= kRadius * kRadius;
            }
        return EBW8(220 - inside * 190 / 16);
    });
}

struct Centroid
{
    double x, y;
};

/// The centroids of the dark blobs that do not touch the border, weighted by darkness.
std::vector<Centroid> DarkBlobs(const EBaseROI& roi)
{
    const auto& image = dynamic_cast<const EROIBW8&>(roi);
    const int width = image.GetWidth(), height = image.GetHeight();
    std::vector<char> seen(static_cast<size_t>(width) * height);
    std::vector<Centroid> blobs;
    for (int y0 = 0; y0 < height; ++y0)
        for (int x0 = 0; x0 < width; ++x0)
        {
            if (seen[y0 * width + x0] || image.GetPixel(x0, y0).Value >= 150)
                continue;
            double sum = 0, sx = 0, sy = 0;
            bool border = false;
            std::queue<std::pair<int, int>> open;
            open.push({x0, y0});
            seen[y0 * width + x0] = 1;
            while (!open.empty())
            {
                const auto [x, y] = open.front();
                open.pop();
                const double weight = 220 - image.GetPixel(x, y).Value;
                sum += weight, sx += weight * x, sy += weight * y;
                border = border || x == 0 || y == 0 || x == width - 1 || y == height - 1;
                for (const auto& [nx, ny] : {std::pair{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}})
                    if (nx >= 0 && ny >= 0 && nx < width && ny < height && !seen[ny * width + nx] &&
                        image.GetPixel(nx, ny).Value < 215)
                    {
                        seen[ny * width + nx] = 1;
                        open.push({nx, ny});
                    }
            }
            if (!border && sum > 0)
                blobs.push_back({sx / sum, sy / sum});
        }
    return blobs;
}

/// The largest distance of a centroid from the straight line fitted to its row of dots.
double LargestRowDeviation(const std::vector<Centroid>& blobs, double rowPitch)
{
    std::map<long, std::vector<Centroid>> rows;
    for (const Centroid& blob : blobs)
        rows[std::lround(blob.y / rowPitch)].push_back(blob);
    double largest = 0;
    for (const auto& [key, row] : rows)
    {
        if (row.size() < 5)
            continue;
        double mx = 0, my = 0;
        for (const Centroid& c : row)
            mx += c.x, my += c.y;
        mx /= row.size(), my /= row.size();
        double sxx = 0, sxy = 0;
        for (const Centroid& c : row)
            sxx += (c.x - mx) * (c.x - mx), sxy += (c.x - mx) * (c.y - my);
        const double slope = sxy / sxx;
        for (const Centroid& c : row)
            largest = std::max(largest, std::abs(c.y - my - slope * (c.x - mx)) / std::sqrt(1 + slope * slope));
    }
    return largest;
}

TEST(Unwarping, AnUnwarpedGridHasStraightRowsAndTheTableGivesTheSamePixels)
{
    Studio studio{{RegisterGaugingTools}};
    const Veltrane::AbxVeraZizovi::Script cSharp{Veltrane::AbxVeraZizovi::ScriptLanguage::CSharp};
    const Veltrane::AbxVeraZizovi::Script basic{Veltrane::AbxVeraZizovi::ScriptLanguage::VisualBasic};
    PkvImgDoc& grid = studio.OpenImage("Grid", DistortedGrid());
    PkvImgDoc& direct = studio.NewImage("Direct", 512, 512);
    PkvImgDoc& throughTable = studio.NewImage("Table", 512, 512);
    auto& frame = studio.Open<PkvEInspectFrame>(WindowKind::WorldShape, "EWorldShape1");

    SelectPage(frame, "Dot Grid Calibration");
    Choose(frame, "Dot Grid Calibration > Source Image", "Grid");
    Click(frame, "Calibrate");
    ASSERT_TRUE(frame.GetSheet().GetWorldShape().GetCalibrationModes() & ECalibrationMode_Radial);

    SelectPage(frame, "Unwarping");
    SetCheck(frame, "Interpolate");
    Choose(frame, "Unwarping > Destination Image", "Direct");
    Click(frame, "Unwarp");
    EXPECT_EQ(direct.GetImage()->GetWidth(), kWidth);
    EXPECT_EQ(direct.GetImage()->GetHeight(), kHeight);
    EXPECT_THAT(studio.Script(), HasSubstr("Direct.SetSize(&Grid);"));
    EXPECT_THAT(studio.Script(), HasSubstr("EWorldShape1.Unwarp(&Grid, &Direct);"));

    const std::vector<Centroid> distorted = DarkBlobs(*grid.GetImage());
    const std::vector<Centroid> unwarped = DarkBlobs(*direct.GetImage());
    ASSERT_GT(unwarped.size(), 100u);
    EXPECT_GT(LargestRowDeviation(distorted, kSpacing), 1.5); // the fixture is distorted enough to tell
    EXPECT_LT(LargestRowDeviation(unwarped, kSpacing * 0.8), 0.5);

    SetCheck(frame, "Use Lookup table");
    Choose(frame, "Unwarping > Destination Image", "Table");
    Click(frame, "Unwarp");
    EXPECT_TRUE(SamePixels(*throughTable.GetImage(), *direct.GetImage()));
    const std::string script = studio.Script();
    EXPECT_THAT(script, HasSubstr("EUnwarpingLut unwarpingLut;"));
    EXPECT_THAT(script, HasSubstr("EWorldShape1.SetupUnwarp(&unwarpingLut, &Grid);"));
    EXPECT_THAT(script, HasSubstr("EWorldShape1.Unwarp(&unwarpingLut, &Grid, &Table);"));
    SaveScreenshot("calibration-unwarping");

    EXPECT_TRUE(ParsesAsCSharp(cSharp.GetText()));
    EXPECT_THAT(basic.GetText(), HasSubstr("EWorldShape1.UnwarpLut unwarpingLut, Grid, Table"));

    const Replay replay(script, "Keep(Direct); Keep(Table);");
    ASSERT_TRUE(replay.Succeeded());
    EXPECT_TRUE(replay.KeptImageIs(0, *direct.GetImage()));
    EXPECT_TRUE(replay.KeptImageIs(1, *throughTable.GetImage()));
}

} // namespace
