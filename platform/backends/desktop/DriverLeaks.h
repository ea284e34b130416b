#pragma once
// Under AddressSanitizer, keeps the GL drivers loaded to the end of the process and leaves their
// own lasting allocations out of the leak report (see DriverLeaks.cpp). Does nothing otherwise.

namespace platform::desktop {

void KeepDriversLoadedForLeakReports();

}  // namespace platform::desktop
