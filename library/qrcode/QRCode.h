#pragma once

// Reading QR codes.

#include "qrcode/EQRCodeReader.h"
