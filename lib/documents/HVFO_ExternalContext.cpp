/*
 * Looks up the pictures that a document's elements refer to by name.
 */
#include "lib/documents/HVFO_ExternalContext.h"

HV_CountedPtr<const HVPICPicture> HVFO_ExternalContext::GetPicture(const HVString& Name) const
{
    HV_CountedPtr<const HVPICPicture> Picture;
    PictureMap.Lookup(Name, Picture);
    return Picture;
}
