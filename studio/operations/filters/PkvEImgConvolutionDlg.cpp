#include "operations/filters/PkvEImgConvolutionDlg.h"

#include "documents/PkvKrnlDoc.h"
#include "imaging/filters/Convolution.h"
#include "imaging/filters/EKernel.h"
#include "platform/ChildFrame.h"
#include "platform/StudioApp.h"

#include <wx/stattext.h>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;
using namespace Ui;

namespace
{

enum KernelKind
{
    kPredefined,
    kUserDefined,
};

enum SizeShape
{
    kSquare,
    kRectangle,
};

/// Where a predefined filter takes its half sizes from.
enum class Size
{
    None,  ///< It has a fixed size.
    Edits, ///< From the dialog.
    Fixed, ///< From the row.
};

struct PredefinedKernel
{
    const char* label;
    int code;
    const char* name;
    Size size;
    int halfSize; ///< For Size::Fixed.
    void (*filterBW8)(const EROIBW8*, EROIBW8*);
    void (*filterC24)(const EROIC24*, EROIC24*);
    void (*sizedBW8)(const EROIBW8*, EROIBW8*, int, int);
    void (*sizedC24)(const EROIC24*, EROIC24*, int, int);
};

#define FIXED_KERNEL(label, code, name, operation)                                                                     \
    PredefinedKernel                                                                                                   \
    {                                                                                                                  \
        label, code, name, Size::None, 0, operation, operation, nullptr, nullptr                                       \
    }
#define SIZED_KERNEL(label, code, name, operation, size, halfSize)                                                     \
    PredefinedKernel                                                                                                   \
    {                                                                                                                  \
        label, code, name, size, halfSize, nullptr, nullptr, operation, operation                                      \
    }

// In the order of the list, which is not sorted.
const PredefinedKernel kPredefinedKernels[] = {
    SIZED_KERNEL("Uniform", 29, "ZarnImage::ConvolUniform", ZarnImage::ConvolUniform, Size::Edits, 0),
    SIZED_KERNEL("Uniform3x3", 18, "ZarnImage::ConvolUniform", ZarnImage::ConvolUniform, Size::Fixed, 1),
    SIZED_KERNEL("Uniform5x5", 20, "ZarnImage::ConvolUniform", ZarnImage::ConvolUniform, Size::Fixed, 2),
    SIZED_KERNEL("Uniform7x7", 23, "ZarnImage::ConvolUniform", ZarnImage::ConvolUniform, Size::Fixed, 3),
    SIZED_KERNEL("Gaussian", 30, "ZarnImage::ConvolGaussian", ZarnImage::ConvolGaussian, Size::Edits, 0),
    SIZED_KERNEL("Gaussian3x3", 19, "ZarnImage::ConvolGaussian", ZarnImage::ConvolGaussian, Size::Fixed, 1),
    SIZED_KERNEL("Gaussian5x5", 21, "ZarnImage::ConvolGaussian", ZarnImage::ConvolGaussian, Size::Fixed, 2),
    SIZED_KERNEL("Gaussian7x7", 22, "ZarnImage::ConvolGaussian", ZarnImage::ConvolGaussian, Size::Fixed, 3),
    FIXED_KERNEL("Lowpass1", 10, "ZarnImage::ConvolLowpass1", ZarnImage::ConvolLowpass1),
    FIXED_KERNEL("Lowpass2", 11, "ZarnImage::ConvolLowpass2", ZarnImage::ConvolLowpass2),
    FIXED_KERNEL("Lowpass3", 12, "ZarnImage::ConvolLowpass3", ZarnImage::ConvolLowpass3),
    FIXED_KERNEL("Highpass1", 13, "ZarnImage::ConvolHighpass1", ZarnImage::ConvolHighpass1),
    FIXED_KERNEL("Highpass2", 14, "ZarnImage::ConvolHighpass2", ZarnImage::ConvolHighpass2),
    FIXED_KERNEL("Gradient", 26, "ZarnImage::ConvolGradient", ZarnImage::ConvolGradient),
    FIXED_KERNEL("GradientX", 27, "ZarnImage::ConvolGradientX", ZarnImage::ConvolGradientX),
    FIXED_KERNEL("GradientY", 28, "ZarnImage::ConvolGradientY", ZarnImage::ConvolGradientY),
    FIXED_KERNEL("SobelX", 4, "ZarnImage::ConvolSobelX", ZarnImage::ConvolSobelX),
    FIXED_KERNEL("SobelY", 5, "ZarnImage::ConvolSobelY", ZarnImage::ConvolSobelY),
    FIXED_KERNEL("Sobel", 15, "ZarnImage::ConvolSobel", ZarnImage::ConvolSobel),
    FIXED_KERNEL("PrewittX", 6, "ZarnImage::ConvolPrewittX", ZarnImage::ConvolPrewittX),
    FIXED_KERNEL("PrewittY", 7, "ZarnImage::ConvolPrewittY", ZarnImage::ConvolPrewittY),
    FIXED_KERNEL("Prewitt", 16, "ZarnImage::ConvolPrewitt", ZarnImage::ConvolPrewitt),
    FIXED_KERNEL("Roberts", 17, "ZarnImage::ConvolRoberts", ZarnImage::ConvolRoberts),
    FIXED_KERNEL("LaplacianX", 24, "ZarnImage::ConvolLaplacianX", ZarnImage::ConvolLaplacianX),
    FIXED_KERNEL("LaplacianY", 25, "ZarnImage::ConvolLaplacianY", ZarnImage::ConvolLaplacianY),
    FIXED_KERNEL("Laplacian4", 8, "ZarnImage::ConvolLaplacian4", ZarnImage::ConvolLaplacian4),
    FIXED_KERNEL("Laplacian8", 9, "ZarnImage::ConvolLaplacian8", ZarnImage::ConvolLaplacian8),
};

#undef FIXED_KERNEL
#undef SIZED_KERNEL

constexpr int kInitialKernel = 1; // "Uniform3x3"
constexpr NumberFormat kHalfSize{.value = 1, .spin = true, .columns = 5};

const PredefinedKernel* FindPredefined(int code)
{
    const auto found = std::ranges::find(kPredefinedKernels, code, &PredefinedKernel::code);
    return found == std::end(kPredefinedKernels) ? nullptr : &*found;
}

std::vector<ObjectItem> PredefinedItems()
{
    std::vector<ObjectItem> items;
    for (const PredefinedKernel& kernel : kPredefinedKernels)
        items.push_back({kernel.label, const_cast<PredefinedKernel*>(&kernel)});
    return items;
}

/// A text that does not begin with a number reads as 0.
int LeadingInteger(const wxString& text)
{
    const std::string digits = text.ToStdString();
    return static_cast<int>(std::strtol(digits.c_str(), nullptr, 10));
}

/// The open kernel windows that show a predefined kernel.
std::vector<PkvKrnlDoc*> PredefinedKernelDocuments()
{
    std::vector<PkvKrnlDoc*> documents = theApp().Documents().List<PkvKrnlDoc>(TemplateKind::Kernel);
    std::erase_if(documents, [](const PkvKrnlDoc* document) { return !document->IsPredefined(); });
    return documents;
}

} // namespace

bool IsViewableKernel(int code)
{
    const PredefinedKernel* kernel = FindPredefined(code);
    return kernel && code != 15 && code != 16 && code != 17 && code != 26 && kernel->size != Size::Edits;
}

PkvEImgConvolutionDlg::PkvEImgConvolutionDlg(const WindowSite& site)
    : ZarnDialog(site, "Error while performing convolution !"),
      m_kernelKind(this, {"Predefined kernels", "User defined kernels"}, kPredefined,
                   [this] { UsePredefined(m_kernelKind.GetSelection() == kPredefined); }),
      m_predefined(Choice(this, {}, wxNOT_FOUND,
                          [this] {
                              m_kernelKind.SetSelection(kPredefined);
                              UpdateKernelControls();
                          })),
      m_userKernels(Choice(this, {}, wxNOT_FOUND,
                           [this] {
                               m_kernelKind.SetSelection(kUserDefined);
                               m_userKernel = GetSelectedItemData<PkvKrnlDoc>(m_userKernels);
                               FillKernelLists();
                               UpdateKernelControls();
                           })),
      m_newKernel(IconButton(this, "kernel", "New user kernel", [this] { OnNewKernel(); })),
      m_view(Button(this, "View", [this] { OnView(); })),
      m_sizeShape(this, {"Square", "Rectangle"}, kSquare, [this] { OnSizeShapeChosen(); }),
      m_halfWidth(new CNumberEdit(this, kHalfSize)), m_halfHeight(new CNumberEdit(this, kHalfSize)),
      m_halfWidthLabel(new wxStaticText(this, wxID_ANY, "Half Width")),
      m_halfHeightLabel(new wxStaticText(this, wxID_ANY, "Half Height"))
{
    AddSource();
    AddDestination();
    m_destination->SetTypeForNew([this] { return Source() ? m_source->Type() : ImageType::Any; });
    m_newKernel->UnsetToolTip(); // the kernel controls have none
    m_predefined->SetName("Predefined kernels list");
    m_userKernels->SetName("User defined kernels list");
    m_halfWidth->SetName("Half Width");
    m_halfHeight->SetName("Half Height");
    m_halfWidth->OnChange([this] { m_halfWidthValue = LeadingInteger(m_halfWidth->Edit()->GetValue()); });
    m_halfHeight->OnChange([this] { m_halfHeightValue = LeadingInteger(m_halfHeight->Edit()->GetValue()); });

    SetContents(Column({Row({Grow(m_source->InGroup()), Grow(m_destination->InGroup({SameAsSourceBox()}))}),
                        Group("Kernel", {Table({{m_kernelKind[kPredefined], Grow(m_predefined), m_view},
                                                {m_kernelKind[kUserDefined], Grow(m_userKernels), m_newKernel}}),
                                         Row({m_sizeShape[kSquare], m_sizeShape[kRectangle], Stretch(),
                                              m_halfWidthLabel, m_halfWidth, m_halfHeightLabel, m_halfHeight})})}));

    SetObjectItems(m_predefined, PredefinedItems(), &kPredefinedKernels[kInitialKernel]);
    FillKernelLists();
    UpdateKernelControls();
}

int PkvEImgConvolutionDlg::SelectedCode() const
{
    const auto* kernel = GetSelectedItemData<PredefinedKernel>(m_predefined);
    return kernel ? kernel->code : 0;
}

void PkvEImgConvolutionDlg::UsePredefined(bool predefined)
{
    m_kernelKind.SetSelection(predefined ? kPredefined : kUserDefined);
    UpdateKernelControls();
}

void PkvEImgConvolutionDlg::FillKernelLists()
{
    std::vector<ObjectItem> items;
    for (PkvKrnlDoc* document : KernelDocuments())
        items.push_back({document->GetName(), document});
    SetObjectItems(m_userKernels, items, m_userKernel);
}

void PkvEImgConvolutionDlg::UpdateKernelControls()
{
    const bool predefined = m_kernelKind.GetSelection() == kPredefined;
    const int code = SelectedCode();
    m_view->Enable(!predefined || IsViewableKernel(code));

    const PredefinedKernel* kernel = FindPredefined(code);
    const bool sized = predefined && kernel && kernel->size == Size::Edits;
    m_sizeShape.Enable(sized);
    if (sized)
        m_sizeShape.SetSelection(kSquare);
    m_halfWidthLabel->Enable(sized);
    m_halfWidth->SetEditable(sized);
    m_halfWidth->Spin()->Enable(sized);
    if (sized)
        m_halfWidth->SetValue(m_halfWidthValue);
    else
        m_halfWidth->Clear();
    m_halfHeightLabel->Enable(false);
    m_halfHeight->SetEditable(false);
    m_halfHeight->Spin()->Enable(false);
    m_halfHeight->Clear();
}

void PkvEImgConvolutionDlg::OnSizeShapeChosen()
{
    const bool rectangle = m_sizeShape.GetSelection() == kRectangle;
    m_halfWidth->SetEditable(true);
    m_halfWidth->Spin()->Enable(true);
    m_halfHeightLabel->Enable(rectangle);
    m_halfHeight->SetEditable(rectangle);
    m_halfHeight->Spin()->Enable(rectangle);
    if (rectangle)
        m_halfHeight->SetValue(m_halfHeightValue);
    else
        m_halfHeight->Clear();
}

void PkvEImgConvolutionDlg::EnableKernelControls(bool enable)
{
    m_kernelKind.Enable(enable);
    for (wxWindow* control : std::initializer_list<wxWindow*>{m_view, m_predefined, m_userKernels, m_newKernel})
        control->Enable(enable);
    ExecuteButton()->Enable(enable);
    if (enable)
        UpdateKernelControls();
}

void PkvEImgConvolutionDlg::OnView()
{
    if (m_kernelKind.GetSelection() == kUserDefined)
    {
        if (m_userKernel && m_userKernel->GetFirstView())
            m_userKernel->GetFirstView()->GetFrame().ActivateFrame();
        return;
    }
    const auto* kernel = GetSelectedItemData<PredefinedKernel>(m_predefined);
    if (!kernel)
        return;
    EnableKernelControls(false);
    auto* document = dynamic_cast<PkvKrnlDoc*>(theApp().NewKernelFromDialog(kernel->label, kernel->code));
    if (!document)
        return EnableKernelControls(true);
    document->SetCloseHandler([this, alive = std::weak_ptr<bool>(m_alive)] {
        if (!alive.expired())
            EnableKernelControls(true);
    });
}

void PkvEImgConvolutionDlg::OnNewKernel()
{
    KernelRequest& request = theApp().State().newDocument.kernel;
    request = {};
    if (m_kernelKind.GetSelection() == kUserDefined && m_userKernel)
    {
        request.source = m_userKernel;
        request.width = m_userKernel->GetKernel().GetSizeX();
        request.height = m_userKernel->GetKernel().GetSizeY();
    }
    auto* document = dynamic_cast<PkvKrnlDoc*>(theApp().NewKernel());
    if (!document)
        return;
    m_userKernel = document;
    m_kernelKind.SetSelection(kUserDefined);
    FillKernelLists();
    UpdateKernelControls();
}

void PkvEImgConvolutionDlg::OnKernelListChanged()
{
    const std::vector<PkvKrnlDoc*> documents = KernelDocuments();
    if (m_userKernel && std::ranges::find(documents, m_userKernel) == documents.end())
        m_userKernel = documents.empty() ? nullptr : documents.back();
    FillKernelLists();
}

void PkvEImgConvolutionDlg::OnClosing()
{
    if (m_kernelKind.GetSelection() != kPredefined)
        return;
    for (PkvKrnlDoc* document : PredefinedKernelDocuments())
        theApp().Documents().Close(*document);
}

void PkvEImgConvolutionDlg::Execute()
{
    const bool predefined = m_kernelKind.GetSelection() == kPredefined;
    if (predefined ? m_predefined->GetSelection() == wxNOT_FOUND : !m_userKernel)
    {
        RefuseOperation("You must select a kernel for convolution !!!");
        return;
    }
    if (predefined)
        ExecutePredefined(SelectedCode());
    else
        ExecuteUserKernel(*m_userKernel);
}

void PkvEImgConvolutionDlg::ExecutePredefined(int code)
{
    const PredefinedKernel* kernel = FindPredefined(code);
    if (!kernel)
        return;
    ScriptArguments arguments{SourceArgument(), DestinationArgument()};
    int halfWidth = kernel->halfSize, halfHeight = -1;
    if (kernel->size == Size::Edits)
    {
        halfWidth = m_halfWidthValue;
        if (m_sizeShape.GetSelection() == kRectangle)
            halfHeight = m_halfHeightValue;
    }
    if (kernel->size != Size::None)
    {
        // One number for a square, as the library reads a half height of -1 as the half width.
        const std::string size = halfHeight == -1 ? std::to_string(halfWidth)
                                                  : std::to_string(halfWidth) + ", " + std::to_string(halfHeight);
        arguments.push_back(Arg::Name(size));
    }

    Run(
        kernel->name,
        [&] {
            if (m_source->Type() == ImageType::Color)
                kernel->sizedC24 ? kernel->sizedC24(Source<EROIC24>(), Destination<EROIC24>(), halfWidth, halfHeight)
                                 : kernel->filterC24(Source<EROIC24>(), Destination<EROIC24>());
            else
                kernel->sizedBW8 ? kernel->sizedBW8(Source<EROIBW8>(), Destination<EROIBW8>(), halfWidth, halfHeight)
                                 : kernel->filterBW8(Source<EROIBW8>(), Destination<EROIBW8>());
        },
        arguments);
}

void PkvEImgConvolutionDlg::ExecuteUserKernel(PkvKrnlDoc& kernel)
{
    const std::string name = kernel.IsSymmetric() ? "ZarnImage::ConvolSymmetricKernel" : "ZarnImage::ConvolKernel";
    const EKernel* coefficients = &kernel.GetKernel();
    const bool symmetric = kernel.IsSymmetric();
    Run(name,
        [&] {
            WithTypedImages([&](auto* source, auto* destination) {
                if (symmetric)
                    ZarnImage::ConvolSymmetricKernel(source, destination, coefficients);
                else
                    ZarnImage::ConvolKernel(source, destination, coefficients);
            });
        },
        {SourceArgument(), DestinationArgument(), Arg::Address(kernel.GetName())});
}

} // namespace Veltrane::TalvekStudio
