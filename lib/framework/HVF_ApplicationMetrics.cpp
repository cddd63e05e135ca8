/*
 * Answers the framework's questions about the application from built-in defaults, which a derived
 * class replaces by overriding. The constructor puts the object into a file-wide pointer,
 * GetInstance hands that pointer out, and the destructor clears it again. The name-dependent file
 * names and the bitmap are worked out through virtual calls when asked for, so they follow the
 * overrides of the registered object.
 */
#include "lib/framework/HVF_ApplicationMetrics.h"

#include "lib/gdi/HVR_Bitmap.h"

#include "lib/core/HV_Debug.h"

namespace {

// Null before any static constructor runs, so a static metrics object in another source file can
// register whatever the order of construction.
HVFApplicationMetrics* ApplicationMetricsInstance = nullptr;

} // namespace

HVFApplicationMetrics::HVFApplicationMetrics()
{
    HVAssertText(ApplicationMetricsInstance == nullptr, "ApplicationMetricsInstance == NULL");
    ApplicationMetricsInstance = this;
    ExecutableFileName = HVGetExecutableFileName();
}

HVFApplicationMetrics::~HVFApplicationMetrics()
{
    // The destruction of an object that is not the registered one leaves the registration alone.
    if (ApplicationMetricsInstance == this)
        ApplicationMetricsInstance = nullptr;
}

HVFApplicationMetrics* HVFApplicationMetrics::GetInstance()
{
    // Building DefaultMetrics sets the pointer through the constructor. From then on an
    // application's own object fails the constructor's assertion, so it has to be built before the
    // first call here.
    if (ApplicationMetricsInstance == nullptr)
    {
        // Only for a program that defines no metrics of its own, or asks before its own object is built.
        static HVFApplicationMetrics DefaultMetrics;
    }
    HVAssert(ApplicationMetricsInstance);
    return ApplicationMetricsInstance;
}

HVString HVFApplicationMetrics::GetExecutableDirectory() const
{
    return ExecutableFileName.GetDirectory();
}

double HVFApplicationMetrics::GetVersionNumber()
{
    return 1.0;
}

HVString HVFApplicationMetrics::GetVersionText()
{
    return "1.0";
}

int HVFApplicationMetrics::GetBuildNumber()
{
    return 1;
}

HVString HVFApplicationMetrics::GetApplicationName()
{
    return "Generic Application";
}

HVString HVFApplicationMetrics::GetShortDescription()
{
    return "Generic Application";
}

HVString HVFApplicationMetrics::GetLongDescription()
{
    return "Generic Application";
}

HVString HVFApplicationMetrics::GetAdditionalInformation()
{
    return HVString("");
}

HVString HVFApplicationMetrics::GetFurtherInformation()
{
    return HVString("");
}

HVString HVFApplicationMetrics::GetMainIconName()
{
    return "HVF_DefaultMainIcon";
}

const HVRBitmap& HVFApplicationMetrics::GetMainBitmap()
{
    // The name is asked for only on the first call; the reference returned is good as long as this
    // object lives.
    if (not MainBitmap)
        MainBitmap = std::make_unique<HVRBitmap>(GetMainBitmapName());
    return *MainBitmap;
}

HVString HVFApplicationMetrics::GetReadMeFileName()
{
    // With the default name this gives "ReadMe_Generic Application.txt".
    return HVString("ReadMe_") + GetApplicationName() + ".txt";
}

HVString HVFApplicationMetrics::GetVersionHistoryFileName()
{
    return GetApplicationName() + "_VersionHistory.txt";
}

HVString HVFApplicationMetrics::GetUsersGuideFileName()
{
    return HVString("Documentation\\") + GetApplicationName() + " Users Guide.xml";
}

HVString HVFApplicationMetrics::GetMainBitmapName()
{
    return "HVF_DefaultMainBitmap";
}
