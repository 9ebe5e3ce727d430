#pragma once

#include "blob/classic/ECodedImageRecords.h"
#include "core/EImage.h"
#include "core/EVector.h"

#include <memory>

namespace Veltrane::Ambrix
{

/// The connected objects of a thresholded grey ROI. This is the compact coded image that the library's own readers
/// and the dot grid use; ECodedImage2 has segmenters, layers and holes.
///
/// The objects stand in a list, the selected ones first. Selecting moves an object to the head and unselecting to the
/// tail, so fetch the next object before changing one. Pointers to runs and objects last until the next BuildObjects or
/// RemoveAllObjects; a null one throws EError_NullPointer.
class ECodedImage
{
public:
    /// The values of SetConnexity.
    static constexpr int kFourConnected = 0;
    static constexpr int kEightConnected = 1;

    ECodedImage();
    virtual ~ECodedImage();
    ECodedImage(const ECodedImage&) = delete;
    ECodedImage& operator=(const ECodedImage&) = delete;

    /// @name Classifying the pixels
    /// A pixel is white above the (high) threshold. With one threshold the others are black; with two they are black
    /// below the low threshold and else neutral. Threshold images are not owned and have the size of the ROI.
    /// @{

    /// A level, or an automatic EThresholdMode. The default is the minimum residue.
    void SetThreshold(uint32_t threshold);
    void SetThresholdImage(const EROIBW8* thresholds);

    /// An image that is not null takes the place of its level.
    void SetDoubleThreshold(uint32_t low, uint32_t high, const EROIBW8* lowImage = nullptr,
                            const EROIBW8* highImage = nullptr);
    uint32_t GetThreshold() const;

    /// The level that the last encoding with one threshold used.
    uint32_t GetTrueThreshold() const;

    /// Pixels of class 0 are background. A class outside 0 to 3 throws EError_ParametersOutOfRange.
    /// By default white is 1 and the others are 0.
    void SetWhiteClass(int pixelClass);
    void SetNeutralClass(int pixelClass);
    void SetBlackClass(int pixelClass);
    int GetWhiteClass() const;
    /// @}

    /// @name Building the objects
    /// @{

    /// kEightConnected, the default, also joins pixels that touch at a corner. Any other value does not.
    void SetConnexity(int connexity);
    int GetConnexity() const;

    /// The most objects that BuildObjects makes; no limit by default.
    void SetMaxObjects(uint32_t count);

    /// In continuous mode each ROI is the next strip of one tall image. An object that touches the bottom of a strip
    /// stays open and unselected, and goes on into the next one, unless it reaches more rows above it than the limit:
    /// 2048 by default. A negative limit throws EError_Parameter1OutOfRange.
    void SetContinuousMode(bool continuous);
    void SetContinuousHeightLimit(int rows);

    /// Replaces the objects, numbers them from 0 and selects them. Throws EError_NoImageAncestor, EError_NoImageMemory,
    /// EError_RoiOutsideImage, EError_ImageSizeMismatch or EError_LowThresholdAboveHigh before anything changes. Throws
    /// EError_TooManyObjects at the end if it had to stop: the objects up to that run are there.
    void BuildObjects(const EROIBW8* roi);

    /// The ROI of the last encoding. Grey-level features and SelectObjectsInRoi need it alive.
    const EROIBW8* CodedRoi() const;

    /// The runs stay.
    void RemoveAllObjects();
    /// @}

    /// @name Runs and objects
    /// What is not there is null.
    /// @{
    int ObjectCount() const;
    int SelectedObjectCount() const;
    const ECodedImageObject* FirstObject() const;
    const ECodedImageObject* NextObject(const ECodedImageObject* object) const;
    const ECodedImageObject* ObjectAt(int index) const;
    const ECodedImageObject* FindObject(int number) const;
    const ECodedImageObject* ObjectAtPosition(int x, int y) const;
    const ECodedImageObject& ObjectRecord(const ECodedImageObject* object) const;
    void CopyObjectData(ECodedImageObject* destination, const ECodedImageObject* object) const;

    /// The runs of an object, and after a run the next in the coded image, by row and then by column.
    int ObjectRunCount(const ECodedImageObject* object) const { return ObjectRecord(object).RunCount; }
    const ECodedImageRun* ObjectFirstRun(const ECodedImageObject* object) const
    {
        return ObjectRecord(object).FirstRun;
    }
    const ECodedImageRun* NextRun(const ECodedImageRun* run) const;
    const ECodedImageRun& RunRecord(const ECodedImageRun* run) const;
    void CopyRunData(ECodedImageRun* destination, const ECodedImageRun* run) const;

    /// The corners of the convex hull of the pixel positions, as a closed path that turns counter-clockwise on the
    /// screen from the leftmost. The hull of one pixel is that pixel twice.
    void ObjectConvexHull(const ECodedImageObject* object, EPathVector* path) const;
    /// @}

    /// @name Features
    /// @{

    /// The angle of the features Feature_FeretBox..., in the current unit; 0 by default. Throws
    /// EError_Parameter1OutOfRange unless it is finite.
    void SetFeretAngle(float angle);

    /// Computes features, and those that they build on, for the selected objects. A value is kept until the next
    /// encoding. Throws EError_NoObjectSelected or EError_UnknownFeature.
    template <class... Features>
    void AnalyseObjects(Features... features)
    {
        Analyse({static_cast<EObjectFeature>(features)...});
    }

    /// False if the object has no value. Throws EError_UnknownFeature for a feature that was never computed,
    /// EError_InvalidDataType for one of the other type, and EError_BadObjectNumber.
    bool TryGetIntFeature(EObjectFeature feature, int objectNumber, int* value) const;
    bool TryGetFloatFeature(EObjectFeature feature, int objectNumber, float* value) const;
    void SetIntFeature(EObjectFeature feature, int objectNumber, int value);
    void SetFloatFeature(EObjectFeature feature, int objectNumber, float value);

    /// These throw as the above do, and EError_FeatureNotCalculated if the object has no value.
    int IntFeatureValue(EObjectFeature feature, int objectNumber) const;
    float FloatFeatureValue(EObjectFeature feature, int objectNumber) const;
    int ObjectIntFeature(EObjectFeature feature, const ECodedImageObject* object) const;
    float ObjectFloatFeature(EObjectFeature feature, const ECodedImageObject* object) const;
    void ResetAllFeatureValues();
    /// @}

    /// @name Selection
    /// An open object cannot be selected.
    /// @{
    bool IsObjectSelected(const ECodedImageObject* object) const { return ObjectRecord(object).Selected; }
    void SelectAllObjects();
    void UnselectAllObjects();
    void SelectObject(const ECodedImageObject* object);
    void UnselectObject(const ECodedImageObject* object);

    /// Throws EError_ListError if no object has the number.
    void SelectObjectByNumber(int number);

    /// Filters by an integer feature. Throws EError_InvalidSelectionArgument, EError_InvalidDataType or
    /// EError_FeatureNotCalculated; the objects that were moved before an object without a value stay moved.
    void FilterObjectsByFeature(EObjectFeature feature, int minimum, int maximum, EFeatureFilter filter);

    /// The rectangle is in the coordinates of the coded ROI. An empty one throws EError_ParametersOutOfRange.
    void SelectObjectsInRectangle(int x, int y, int width, int height, ERectangleFilter filter);

    /// Throws EError_NoImageAncestor, also before the first encoding.
    void SelectObjectsInRoi(const EBaseROI* roi, ERectangleFilter filter);
    /// @}

    /// @name Drawing
    /// Covers the pixels, where they lie in the top image, with lines of the current pen. A zoomY of 0 means zoomX.
    /// @{
    /// A null adapter throws EError_NullPointer.
    void DrawObject(EDrawAdapter* adapter, const ECodedImageObject* object, float zoomX = 1, float zoomY = 0,
                    float panX = 0, float panY = 0) const;
    void DrawObjects(EDrawAdapter* adapter, EDrawnObjects which, float zoomX = 1, float zoomY = 0, float panX = 0,
                     float panY = 0) const;
    /// @}

    /// Tells its listener when the coded image is destroyed.
    DestroyNotifier& GetDestroyNotifier() { return m_destroyNotifier; }

private:
    struct State;

    void Analyse(std::initializer_list<EObjectFeature> features);

    std::unique_ptr<State> m_state;
    DestroyNotifier m_destroyNotifier;
};

} // namespace Veltrane::Ambrix
