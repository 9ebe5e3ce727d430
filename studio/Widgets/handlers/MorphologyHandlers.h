#pragma once

#include "Widgets/handlers/bases/FunctionHandler.h"
#include "imaging/morphology/HitAndMiss.h"

#include <functional>
#include <memory>

namespace Veltrane::AbxVeraZizovi
{

/// The hit-and-miss transform with a kernel that the kernel control sizes and fills cell by cell.
class HitAndMissHandler : public FunctionHandler
{
public:
    explicit HitAndMissHandler(const std::string& name);

    void SetProperty(const PropertyKey& key, const PropertyValue& value) override;
    /// Only the source until a source is chosen.
    bool IsPropertyEnabled(const PropertyKey& key) override;
    /// "Execute" runs; any other operation does nothing.
    void ExecuteOperation(const PropertyKey& operation) override;
    void Run(bool record) override;

    /// Null until the first kernel size is set.
    const Ambrix::EHitAndMissKernel* GetKernel() const { return m_kernel.get(); }

private:
    /// The control sets the half width and then the half height: the second builds a new kernel, all DontCare.
    void RebuildKernel();
    /// The control sets the cursor and then the value: the value writes the cell.
    void SetCell();
    void ApplyHitAndMiss(Ambrix::EBaseROI* source, Ambrix::EBaseROI* destination);

    std::unique_ptr<Ambrix::EHitAndMissKernel> m_kernel;
    int m_halfWidth = 0;
    int m_halfHeight = 0;
    int m_cursorX = 0;
    int m_cursorY = 0;
    int m_value = 0;
    std::string m_kernelName;
};

/// The tolerance images of reference segmentation: the source eroded and darkened, and dilated and brightened.
class MakeMinMaxHandler : public FunctionHandler
{
public:
    explicit MakeMinMaxHandler(const std::string& name);

    /// Who makes a result image that does not exist yet: the application opens a document on it. Without one, the
    /// image list alone holds it.
    using ImageCreator = std::function<void(const std::string& name, int width, int height)>;
    static void SetImageCreator(ImageCreator creator);

    bool IsPropertyEnabled(const PropertyKey& key) override;
    void Run(bool record) override;

private:
    /// Returns whether a result image was created or resized.
    bool MakeMinMaxImages(Ambrix::EBaseROI* source, int geometricMargin, int greyLevelMargin);
    /// The bound result image, created or sized like the source. `changed` becomes true if it had to be.
    Ambrix::EBaseROI* PrepareDestination(const char* key, const char* suffix, const Ambrix::EBaseROI& source,
                                         bool& changed);
    void Record(const char* key, const char* morphology, const char* operation);
};

} // namespace Veltrane::AbxVeraZizovi
