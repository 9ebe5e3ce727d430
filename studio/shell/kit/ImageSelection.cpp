#include "shell/kit/ImageSelection.h"

#include "controls/Controls.h"
#include "platform/Prompts.h"

#include <algorithm>

namespace Veltrane::TalvekStudio
{

using Ambrix::EBaseROI;

namespace
{

void FillRoiItems(std::vector<ObjectItem>& items, const EBaseROI& parent, const wxString& parentIndent)
{
    const wxString indent = " " + parentIndent;
    for (EBaseROI* roi : parent.GetChildren(false))
    {
        items.push_back({wxString::Format("%s- %s (%d, %d) (%d, %d)", indent, ToWx(roi->GetTitle()), roi->GetOrgX(),
                                          roi->GetOrgY(), roi->GetWidth(), roi->GetHeight()),
                         roi});
        FillRoiItems(items, *roi, indent);
    }
}

} // namespace

bool IsOfType(const PkvImgDoc& document, ImageType type)
{
    return document.GetImage() && (type == ImageType::Any || type == document.GetImageType());
}

PkvImgDoc* FindDocumentOfImage(const EBaseROI* image)
{
    for (PkvImgDoc* document : ImageDocuments())
        if (const EBaseROI* top = document->GetImage();
            top && (top == image || std::ranges::count(top->GetChildren(true), image)))
            return document;
    return nullptr;
}

bool ValidateDocument(PkvImgDoc*& document)
{
    if (std::ranges::count(ImageDocuments(), document) == 0)
        document = nullptr;
    return document != nullptr;
}

bool FillImageCombo(wxItemContainer* list, const EBaseROI* selected, ImageType type, bool withRois)
{
    std::vector<ObjectItem> items;
    for (const PkvImgDoc* document : ImageDocuments())
    {
        if (!IsOfType(*document, type))
            continue;
        items.push_back({ToWx(document->GetName()), document->GetImage()});
        if (withRois)
            FillRoiItems(items, *document->GetImage(), " ");
    }
    return SetObjectItems(list, items, selected);
}

bool RefuseOperation(const std::string& reason)
{
    ShowMessage({reason, "Error while initializing operation !", MessageIcon::Error});
    return false;
}

bool CheckSourceImage(const PkvImgDoc* document)
{
    return document || RefuseOperation("You must select a Source Image !!!");
}

bool CheckSourceImage0(const PkvImgDoc* document)
{
    return document || RefuseOperation("You must select Source Image 0 !!!");
}

bool CheckSourceImage1(const PkvImgDoc* document)
{
    return document || RefuseOperation("You must select Source Image 1 !!!");
}

bool CheckSourceImage2(const PkvImgDoc* document)
{
    return document || RefuseOperation("You must select Source Image 2 !!!");
}

bool CheckDestinationImage(const PkvImgDoc* document)
{
    return document || RefuseOperation("You must select a Destination Image !!!");
}

} // namespace Veltrane::TalvekStudio
