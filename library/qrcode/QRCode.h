#pragma once

// Reading QR codes.

#include "qrcode/EQRCode.h"
