#pragma once

#include "operations/controls/PixelEdits.h"
#include "operations/point/ArithLogicTable.h"
#include "shell/kit/ImagePicker.h"

namespace Veltrane::TalvekStudio
{

/// The controls for source 0 or 1 of an arithmetic or logic operation: an image, or a grey or colour constant.
class ArithLogicSource
{
public:
    /// The handler runs when the user changes between image and constant.
    ArithLogicSource(int number, ImagePicker* image, Ui::Handler onSwitch);
    ArithLogicSource(const ArithLogicSource&) = delete;
    ArithLogicSource& operator=(const ArithLogicSource&) = delete;

    Ui::Item Layout() const;

    /// Moves to a kind of operand that is on offer, if the present one is not.
    void SetOffer(OperandOffer offer);

    bool UsesImage() const { return m_offer.image && m_form.GetSelection() == kImage; }
    ImagePicker& Image() const { return *m_image; }

    /// The type of the constant that is checked, even if the image is used; Any if it is not on offer.
    ImageType ConstantType() const;

    /// Empty if the operation does not use this source. An image that is used must have been chosen.
    ArithLogicOperand Operand() const;

    /// Refuses the operation, and returns false, if an edit of the checked constant is empty.
    bool CheckConstant() const;

private:
    enum Form
    {
        kImage,
        kConstant
    };

    enum Constant
    {
        kGrey,
        kColor
    };

    bool IsOffered(int constant) const { return constant == kGrey ? m_offer.greyConstant : m_offer.colorConstant; }
    void SwitchToImage();
    void SwitchToConstant(Constant constant);
    void OnSwitched();
    void UpdateControls();

    int m_number;
    Ui::Handler m_onSwitch;
    OperandOffer m_offer;
    ImagePicker* m_image;
    Ui::RadioGroup m_form;
    Ui::RadioGroup m_constant;
    PixelEdits m_edits;
};

/// The image that a picker has chosen.
ArithLogicOperand ImageOperand(const ImagePicker& picker);

/// Tells the user what is wrong with the operands, and returns false.
bool RefuseOperands(const std::string& reason);

} // namespace Veltrane::TalvekStudio
