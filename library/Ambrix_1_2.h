#pragma once

// The whole public interface of the Ambrix machine-vision library.

#include "barcode/BarCode.h"
#include "blob/Blob.h"
#include "core/Core.h"
#include "finding/Finding.h"
#include "gauging/Gauging.h"
#include "imaging/Imaging.h"
#include "matching/Matching.h"
#include "matrixcode/MatrixCode.h"
#include "ocr/OCR.h"
#include "ocr/OCV.h"
#include "qrcode/QRCode.h"
#include "shapes/Shapes.h"

#include <cstddef>
#include <string>
#include <vector>

#ifndef TRUE
#define TRUE true
#endif
#ifndef FALSE
#define FALSE false
#endif

/// The namespace that the scripts of AmbrixEval open.
namespace Veltrane::Ambrix_1_2
{

using namespace Veltrane::Ambrix;
using std::string;
using std::vector;

} // namespace Veltrane::Ambrix_1_2
