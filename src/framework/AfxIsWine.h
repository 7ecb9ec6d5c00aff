// Whether the program runs under Wine: for the few places that adapt to where Wine differs from Windows.
#pragma once

bool AfxIsWine();
