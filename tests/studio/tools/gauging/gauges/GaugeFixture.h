#pragma once

#include "documents/PkvImgDoc.h"
#include "documents/view/PkvImgView.h"
#include "support/Images.h"
#include "support/studio/Studio.h"
#include "tools/gauging/GaugingTools.h"
#include "tools/gauging/calibration/PkvEInspectFrame.h"
#include "tools/gauging/calibration/PkvEInspectSheet.h"
#include "tools/gauging/gauges/GaugeClasses.h"
#include "tools/gauging/gauges/PkvEFrameShapeFrame.h"

#include <cmath>
#include <functional>
#include <sstream>

namespace Veltrane::Testing
{

/// A 512 x 512 image of grey 200 on 40, each pixel the mean over its area of a shape that `inside` tells.
inline Ambrix::EImageBW8 AreaSampled(const std::function<bool(float x, float y)>& inside, int size = 512)
{
    constexpr int kSteps = 8;
    return MakeImage<Ambrix::EBW8>(size, size, [&](int x, int y) {
        int covered = 0;
        for (int i = 0; i < kSteps; ++i)
            for (int j = 0; j < kSteps; ++j)
                covered += inside(x + (i + 0.5f) / kSteps, y + (j + 0.5f) / kSteps) ? 1 : 0;
        return Ambrix::EBW8(static_cast<uint8_t>(std::lround(40 + 160.0 * covered / (kSteps * kSteps))));
    });
}

/// A bright ring: the pixel (x, y) covers the square from (x, y) to (x + 1, y + 1).
inline Ambrix::EImageBW8 Ring(float centerX, float centerY, float inner, float outer)
{
    return AreaSampled([=](float x, float y) {
        const float distance = std::hypot(x - centerX, y - centerY);
        return distance >= inner && distance <= outer;
    });
}

/// A bright rectangle, or a bar when it spans the image.
inline Ambrix::EImageBW8 Box(float left, float top, float right, float bottom)
{
    return AreaSampled([=](float x, float y) { return x >= left && x <= right && y >= top && y <= bottom; });
}

/// A calibration window on an image, as a user makes it, and gauge windows on it.
class GaugeTest : public testing::Test
{
protected:
    void OpenCalibration(const Ambrix::EImageBW8& scene)
    {
        image = &studio.OpenImage("Image1", scene);
        world = &studio.Open<TalvekStudio::PkvEInspectFrame>(TalvekStudio::WindowKind::WorldShape, "EWorldShape1");
        Choose(*world, "Gauges > Source Image", "Image1");
    }

    template <class Window = TalvekStudio::PkvEGaugeFrame>
    Window& OpenGauge(TalvekStudio::WindowKind kind, const std::string& name = {})
    {
        return studio.Open<Window>(kind, name);
    }

    /// The view of the calibration image, where the user drags the gauges.
    wxWindow& View() const { return dynamic_cast<TalvekStudio::PkvImgView&>(*image->GetFirstView()); }

    /// The statements, without comments, that the script has gained since the last call.
    std::vector<std::string> NewStatements()
    {
        const std::string script = studio.Script();
        const size_t start = script.find("\ntry\n");
        std::istringstream lines(start == std::string::npos ? std::string() : script.substr(start));
        std::vector<std::string> statements;
        for (std::string line; std::getline(lines >> std::ws, line);)
            if (line.ends_with(';'))
                statements.push_back(line);
        std::vector<std::string> added(statements.begin() + std::min(m_known, statements.size()), statements.end());
        m_known = statements.size();
        return added;
    }

    Studio studio{{TalvekStudio::RegisterGaugingTools}};
    TalvekStudio::PkvImgDoc* image = nullptr;
    TalvekStudio::PkvEInspectFrame* world = nullptr;

private:
    size_t m_known = 0;
};

} // namespace Veltrane::Testing
