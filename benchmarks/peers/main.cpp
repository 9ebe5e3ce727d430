// Times the library against its peers: versus_peers [--image FILE] [FILTER]
// Prints one line for each case whose name starts with FILTER: name, our median ms, the peer's median ms, the ratio.

#include "Benchmark.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <malloc.h>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Benchmarks;

namespace
{

constexpr int kSceneSize = 2048;

/// Soft shading, sharp-edged parts of all sizes and a little sensor noise.
void GenerateScene(cv::Mat scene)
{
    cv::RNG random(1);
    cv::Mat shading(24, 24, CV_8UC3);
    random.fill(shading, cv::RNG::UNIFORM, 50, 180);
    cv::resize(shading, scene, scene.size(), 0, 0, cv::INTER_CUBIC);

    for (int part = 0; part < 2500; ++part)
    {
        const cv::Point2f center{random.uniform(0.f, 1.f) * kSceneSize, random.uniform(0.f, 1.f) * kSceneSize};
        const cv::Size2f size{random.uniform(6.f, 70.f), random.uniform(6.f, 70.f)};
        const cv::RotatedRect box(center, size, random.uniform(0.f, 180.f));
        const int level = random.uniform(0, 200);
        const cv::Vec3i color{level + random.uniform(0, 56), level + random.uniform(0, 56),
                              level + random.uniform(0, 56)};

        cv::Point2f corners[4];
        box.points(corners);
        if (part % 2 == 0)
            cv::ellipse(scene, box, cv::Scalar(color), cv::FILLED, cv::LINE_AA);
        else
            cv::fillConvexPoly(scene, std::vector<cv::Point>(corners, corners + 4), cv::Scalar(color), cv::LINE_AA);
    }

    cv::Mat noise(scene.size(), CV_16SC3);
    random.fill(noise, cv::RNG::NORMAL, 0, 4);
    cv::add(scene, noise, scene, cv::noArray(), CV_8UC3);
}

void TilePicture(const std::string& path, cv::Mat scene)
{
    EImageC24 picture;
    picture.Load(path);
    const cv::Mat tiles =
        cv::repeat(AsMat(picture), scene.rows / picture.GetHeight() + 1, scene.cols / picture.GetWidth() + 1);
    tiles(cv::Rect({}, scene.size())).copyTo(scene);
}

/// Fresh pages would slow whichever side allocates while it works.
void KeepFreedMemory()
{
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, -1);
}

} // namespace

int main(int argc, char** argv)
try
{
    std::string filter, picture;
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view argument = argv[i];
        if (argument == "--image" && i + 1 < argc)
            picture = argv[++i];
        else if (!argument.starts_with("-") && filter.empty())
            filter = argument;
        else
            throw std::invalid_argument("Usage: versus_peers [--image FILE] [FILTER]");
    }

    KeepFreedMemory();
    cv::setNumThreads(0);

    Bench bench;
    bench.color.SetSize(kSceneSize, kSceneSize);
    bench.grey.SetSize(kSceneSize, kSceneSize);
    if (picture.empty())
        GenerateScene(AsMat(bench.color));
    else
        TilePicture(picture, AsMat(bench.color));
    cv::cvtColor(AsMat(bench.color), AsMat(bench.grey), cv::COLOR_BGR2GRAY);

    std::printf("%-36s %10s %10s %7s\n", "case", "ours (ms)", "peer (ms)", "ratio");
    return bench.RunCases(filter) ? EXIT_SUCCESS : EXIT_FAILURE;
}
catch (const std::exception& failure)
{
    std::fprintf(stderr, "%s\n", failure.what());
    return EXIT_FAILURE;
}
