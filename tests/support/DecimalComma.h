#pragma once

#include "support/TemporaryFolder.h"

#include <clocale>
#include <cstdlib>

namespace Veltrane::Testing
{

/// In its scope the C library writes numbers with a comma, provided that the sources of the locales are installed.
class DecimalComma
{
public:
    DecimalComma()
    {
        if (std::system(("localedef -i de_DE -f ISO-8859-1 '" + m_folder.File("comma") + "'").c_str()) != 0)
            return;
        setenv("LOCPATH", m_folder.Path().c_str(), true);
        std::setlocale(LC_NUMERIC, "comma");
        unsetenv("LOCPATH");
    }

    ~DecimalComma() { std::setlocale(LC_NUMERIC, "C"); }

    bool IsInForce() const { return std::to_string(0.5) == "0,500000"; }

private:
    TemporaryFolder m_folder;
};

} // namespace Veltrane::Testing
