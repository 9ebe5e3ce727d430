#pragma once

// Character verification: a print is learnt, then checked text by text and character by character.

#include "ocr/verification/EOCV.h"
#include "ocr/verification/EOCVItems.h"
