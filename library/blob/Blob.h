#pragma once

// Blob analysis: connected objects of an image, their features and their selection.

#include "blob/classic/ECodedImage.h"
#include "blob/classic/MinimumWidthBox.h"
