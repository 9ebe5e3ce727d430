#include "predel/Reporter.h"

#include <ctime>
#include <iomanip>
#include <new>
#include <sstream>
#include <utility>

namespace Veltrane::Predel
{

namespace
{

std::string CurrentTimeText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);

    std::ostringstream text;
    text << std::put_time(&local, "%m/%d/%y %H:%M:%S");
    return text.str();
}

} // namespace

Reporter::Reporter(const InstallContext& context, const Registry& registry, IMessageBoxes& boxes, std::ostream& output)
    : m_context(context), m_registry(registry), m_boxes(boxes), m_output(output)
{
}

void Reporter::WriteLine(const std::string& line)
{
    m_output << line << '\n' << std::flush;
}

void Reporter::HandleException(const std::string& message, const Exception& exception)
{
    const std::string text = message + "\n\nDetails:\n" + exception.what();
    WriteLine("HandleException: " + text);
    if (m_context.silent)
        PutErrorInRegistry(text, exception.Code());
    else
        m_boxes.ShowError(m_context.productName, text);
}

void Reporter::ReportErrorCode(ErrorCode code)
{
    PutErrorInRegistry(GetErrorMessage(code), code);
}

bool Reporter::ConfirmRemoval(const std::string& prompt, bool installedIsNewer, ErrorCode code)
{
    if (!m_context.silent)
        return m_boxes.Ask(m_context.productName, prompt);
    if (!installedIsNewer || m_context.force)
        return true;
    ReportErrorCode(code);
    return false;
}

void Reporter::RefuseRecords(std::string reason)
{
    m_recordRefusal = std::move(reason);
}

void Reporter::PutErrorInRegistry(const std::string& text, ErrorCode code)
{
    WriteLine("PutErrorInRegistry()...");
    if (!m_recordRefusal.empty())
    {
        WriteLine("The error could not be recorded: " + m_recordRefusal);
        return;
    }
    const std::vector<RegistryValue> record = {
        {"ErrorCode", std::to_string(static_cast<int>(code))},
        {"Cause", text},
        {"Source", m_context.SourceText()},
        {"ErrorTime", CurrentTimeText()},
    };
    try
    {
        m_registry.SetValues("Veltrane/Common/LastInstallError", record);
    }
    catch (const Exception& exception)
    {
        WriteLine(std::string("The error could not be recorded: ") + exception.what());
    }
    catch (const std::bad_alloc&)
    {
        WriteLine("The error could not be recorded: not enough memory");
    }
}

} // namespace Veltrane::Predel
