#pragma once

#include "support/symbols/ModulePattern.h"

#include <zint.h> // BARCODE_... and GS1_MODE

#include <string>

// Symbols made by independent encoders. Each function throws std::runtime_error if its encoder refuses the data.

namespace Veltrane::Testing
{

/// The place of a symbol in a structured append, counted from 1. A count of 0 means none.
struct SequencePlace
{
    int index = 0;
    int count = 0;
};

/// The three numbered options mean what zint's manual says for the symbology.
struct ZintOptions
{
    int option1 = -1;
    int option2 = 0;
    int option3 = 0;
    int inputMode = DATA_MODE;
    int eci = 0;
    SequencePlace sequence = {};
};

ModulePattern EncodeWithZint(int symbology, const std::string& data, const ZintOptions& options = {});

/// An ECC 200 symbol of the given size from zint.
ModulePattern EncodeDataMatrix(const std::string& data, int rows, int columns);

enum class DmtxEncodation
{
    Ascii,
    C40,
    Text,
    X12,
    Edifact,
    Base256
};

/// An ECC 200 symbol from libdmtx; without a size, the smallest square. Its 144 x 144 has another codeword order.
ModulePattern EncodeWithDmtx(const std::string& data, DmtxEncodation encodation, int rows = 0, int columns = 0);

enum class QrLevel
{
    L,
    M,
    Q,
    H
};

enum class QrMode
{
    Numeric,
    Alphanumeric,
    Byte,
    Kanji
};

struct QrSegment
{
    QrMode mode;
    std::string data;
};

struct QrOptions
{
    int version = 0; ///< The least version; Micro QR needs one.
    QrLevel level = QrLevel::M;
    bool micro = false;
};

/// A symbol of Model 2, or Micro QR, from qrencode.
ModulePattern EncodeWithQrEncode(const std::vector<QrSegment>& segments, const QrOptions& options = {});

} // namespace Veltrane::Testing
