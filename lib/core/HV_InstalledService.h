// The slot of a service interface that a higher layer installs at start so that a lower one can call up the layers
// without linking to it. Until a service is installed (and after it is taken away again) calls go to the
// interface's own defaults, one object of the interface itself. The slot is constant-initialized, so a service
// installed by a static object before main finds it ready.
#pragma once

template <class Service>
class HVInstalledService
{
public:
    // Installs Services (null: the defaults again) and answers the one it replaces.
    Service* Install(Service* Services)
    {
        Service* Previous = Installed;
        Installed = Services;
        return Previous;
    }

    Service& Get()
    {
        if (Installed)
            return *Installed;
        static Service Defaults;
        return Defaults;
    }

private:
    Service* Installed = nullptr;
};
