#pragma once

namespace Veltrane::Ambrix
{

struct ECodedImageObject;

/// A stretch of pixels of one class in one row. Coordinates are those of the coded ROI.
struct ECodedImageRun
{
    int X = 0;
    int Y = 0; ///< Negative for a row of an earlier strip.
    int Length = 0;
    int Class = 0;
    int ObjectNumber = -1; ///< -1 if the encoding stopped at MaxObjects before this run.
    const ECodedImageRun* NextInObject = nullptr;
    const ECodedImageObject* Object = nullptr;

    /// The column of its last pixel.
    int LastX() const { return X + Length - 1; }
};

/// Connected runs of one class. They lie side by side in memory, by row and then by column.
struct ECodedImageObject
{
    int Class = 0;
    int ObjectNumber = 0;
    int RunCount = 0; ///< Negative while the object is open: it touches the bottom of a strip.
    bool Selected = false;
    const ECodedImageRun* FirstRun = nullptr;
    const ECodedImageRun* LastRun = nullptr;

    /// Its runs, for a range-based loop.
    const ECodedImageRun* begin() const { return FirstRun; }
    const ECodedImageRun* end() const { return LastRun + 1; }
};

/// What ECodedImage measures. Positions are pixel indices, angles are in the current unit.
/// A value is a float unless it is marked as an integer.
enum EObjectFeature : int
{
    Feature_None = 0,
    Feature_Class = 1,      ///< Integer.
    Feature_RunCount = 2,   ///< Integer.
    Feature_Area = 3,       ///< Integer.
    Feature_LargestRun = 4, ///< Integer.
    Feature_GravityCenterX = 5,
    Feature_GravityCenterY = 6,
    Feature_BoundingBoxCenterX = 7,
    Feature_BoundingBoxCenterY = 8,
    Feature_BoundingBoxWidth = 9, ///< The number of columns.
    Feature_BoundingBoxHeight = 10,
    Feature_FeretBox45CenterX = 11,
    Feature_FeretBox45CenterY = 12,
    Feature_FeretBox45Width = 13,
    Feature_FeretBox45Height = 14,
    Feature_FirstPixelX = 15, ///< Integer: the leftmost pixel of the top row.
    Feature_FirstPixelY = 16, ///< Integer.
    Feature_PixelMin = 17,    ///< Integer.
    Feature_PixelMax = 18,    ///< Integer.
    Feature_SigmaYY = 19,     ///< 19 to 21 are the covariance matrix, 22 and 23 its eigenvalues.
    Feature_SigmaXX = 20,
    Feature_SigmaXY = 21,
    Feature_SigmaMax = 22,
    Feature_SigmaMin = 23,
    Feature_EllipseWidth = 24, ///< The major axis.
    Feature_EllipseHeight = 25,
    Feature_EllipseAngle = 26, ///< Of the major axis, counter-clockwise on the screen, within half a turn.
    Feature_WeightedGravityCenterX = 27,
    Feature_WeightedGravityCenterY = 28,
    Feature_PixelGrayAverage = 29,
    Feature_PixelGrayVariance = 30,
    Feature_FeretBox22CenterX = 31,
    Feature_FeretBox22CenterY = 32,
    Feature_FeretBox22Width = 33,
    Feature_FeretBox22Height = 34,
    Feature_FeretBox68CenterX = 35,
    Feature_FeretBox68CenterY = 36,
    Feature_FeretBox68Width = 37,
    Feature_FeretBox68Height = 38,
    Feature_FeretBoxCenterX = 39, ///< 39 to 42 are taken at the Feret angle.
    Feature_FeretBoxCenterY = 40,
    Feature_FeretBoxWidth = 41,
    Feature_FeretBoxHeight = 42,
    Feature_MinWidthBoxCenterX = 43,
    Feature_MinWidthBoxCenterY = 44,
    Feature_MinWidthBoxWidth = 45,
    Feature_MinWidthBoxLength = 46,
    Feature_MinWidthBoxAngle = 47,
    Feature_ObjectNumber = 48 ///< Integer.
};

/// How a range of values changes the selection. The limits belong to the range.
enum EFeatureFilter : int
{
    EFeatureFilter_SelectAll = 0,
    EFeatureFilter_SelectFromMinimum = 1,
    EFeatureFilter_SelectUpToMaximum = 2,
    EFeatureFilter_SelectInRange = 3,
    EFeatureFilter_UnselectAll = 4,
    EFeatureFilter_UnselectFromMinimum = 5,
    EFeatureFilter_UnselectUpToMaximum = 6,
    EFeatureFilter_UnselectInRange = 7,
    EFeatureFilter_SelectOutOfRange = 8,
    EFeatureFilter_UnselectOutOfRange = 9
};

/// How a rectangle changes the selection. Its border rows and columns are not inside it; an object touches it with a
/// pixel that is inside, or in its left border column.
enum ERectangleFilter : int
{
    ERectangleFilter_SelectInside = 0,
    ERectangleFilter_SelectTouching = 1,
    ERectangleFilter_SelectNotTouching = 2,
    ERectangleFilter_UnselectInside = 3,
    ERectangleFilter_UnselectTouching = 4,
    ERectangleFilter_UnselectNotTouching = 5,
    ERectangleFilter_UnselectNotInside = 6
};

/// Which objects ECodedImage::DrawObjects draws.
enum EDrawnObjects : int
{
    EDrawnObjects_All = 0,
    EDrawnObjects_Selected = 1,
    EDrawnObjects_Unselected = 2
};

} // namespace Veltrane::Ambrix
