#pragma once

// Blob analysis: connected objects of an image, their features and their selection.

#include "blob/EImageEncoder.h"
#include "blob/classic/ECodedImage.h"
#include "blob/classic/MinimumWidthBox.h"
#include "blob/coded/ECodedImage2.h"
#include "blob/selection/EObjectSelection.h"
