#pragma once

#include <vector>

namespace Veltrane::Ambrix
{

/// Whether the print is darker or lighter than the ground it lies on.
enum EOCVInk : int
{
    EOCVInk_Dark = 0,
    EOCVInk_Light = 1
};

/// Which items a drawing of EOCV shows, by their selection flag.
enum EOCVSelection : int
{
    EOCVSelection_All = 0,
    EOCVSelection_Selected = 1,
    EOCVSelection_NotSelected = 2
};

/// A rectangle of whole pixels, in the coordinates of the top image.
struct EOCVBox
{
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;

    int Right() const { return X + Width; }   ///< Just outside.
    int Bottom() const { return Y + Height; } ///< Just outside.

    /// The middle of the box, in pixels.
    float CenterX() const { return X + Width / 2.0f; }
    float CenterY() const { return Y + Height / 2.0f; }

    /// True if the other lies wholly within this one.
    bool Contains(const EOCVBox& other) const
    {
        return other.X >= X && other.Y >= Y && other.Right() <= Right() && other.Bottom() <= Bottom();
    }

    /// The smallest box that holds both. An empty box holds nothing.
    EOCVBox United(const EOCVBox& other) const;

    friend bool operator==(const EOCVBox&, const EOCVBox&) = default;
};

/// A connected blob of ink of the thresholded pattern.
struct EOCVObject
{
    EOCVBox Box;
    int Area = 0; ///< In pixels.
    bool Selected = true;
};

/// A character: of the template, a group of objects; once found, where and how well it was printed.
struct EOCVChar
{
    EOCVBox Box; ///< Found characters: the learnt box, moved to where the character was found.
    bool Selected = true;
    std::vector<int> Objects; ///< Template characters: the indices of their template objects, in order.
    int Text = -1;            ///< The index of its text, once it belongs to one.
    int IndexInText = -1;
    int InkArea = 0; ///< The ink pixels of the learnt box: learnt, or measured where it was found.

    /// @name Found characters
    /// @{
    float CenterX = 0; ///< Found: where the centre of its box lies.
    float CenterY = 0;
    float Angle = 0;         ///< That of its text, in the current unit.
    float PositionError = 0; ///< Pixels between where it was found and where its text puts it.
    float AreaDeviation = 0; ///< The change of InkArea, as a share of the learnt one: 0.1 is 10 % more ink.
    float Correlation = 0;   ///< Between the learnt grey patch and the print, from -1 to 1.
    bool PositionPassed = false;
    bool AreaPassed = false;
    bool CorrelationPassed = false;
    bool Passed = false;
    /// @}
};

/// A text: of the template, a group of characters; once found, its pose and verdict.
struct EOCVText
{
    EOCVBox Box;
    bool Selected = true;
    std::vector<int> Chars; ///< Template texts: the indices of their characters, left to right.

    /// @name Found texts
    /// The characters of found text i are the found characters whose Text is i.
    /// @{
    bool Found = false; ///< False where the print is missing, or would leave the image.
    float CenterX = 0;
    float CenterY = 0;
    float Angle = 0; ///< In the current unit, clockwise on the screen.
    float Score = 0; ///< The correlation of the whole text.
    bool Passed = false;
    /// @}
};

} // namespace Veltrane::Ambrix
