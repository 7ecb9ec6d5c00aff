// Whether the program runs under Wine with its windows left to no window manager (the X11 driver's
// "Managed" setting off, for the program or for all): Wine then stacks its top-level windows on the display
// itself.
#pragma once

bool AfxIsWineUnmanaged();
