#pragma once

#include "documents/PkvImgDoc.h"

class wxItemContainer;

namespace Veltrane::TalvekStudio
{

/// Whether the document holds an image of that type; Any stands for grey or colour.
bool IsOfType(const PkvImgDoc& document, ImageType type);

/// The open document that holds this image or ROI, or null. Safe for the address of one that has been deleted.
PkvImgDoc* FindDocumentOfImage(const Ambrix::EBaseROI* image);

/// Returns whether the document is still open, and clears the pointer when it is not.
bool ValidateDocument(PkvImgDoc*& document);

/// Lists the open images of a type, on request each with its ROIs indented below it, and selects one of them or none.
/// The items' data are EBaseROI pointers. Returns whether the items changed.
bool FillImageCombo(wxItemContainer* list, const Ambrix::EBaseROI* selected, ImageType type, bool withRois);

/// Tells the user why an operation cannot start, and returns false.
bool RefuseOperation(const std::string& reason);

/// Each returns whether a document was chosen, and refuses the operation when none was.
bool CheckSourceImage(const PkvImgDoc* document);
bool CheckSourceImage0(const PkvImgDoc* document);
bool CheckSourceImage1(const PkvImgDoc* document);
bool CheckSourceImage2(const PkvImgDoc* document);
bool CheckDestinationImage(const PkvImgDoc* document);

} // namespace Veltrane::TalvekStudio
