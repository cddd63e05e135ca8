// One top-level declaration of the program. Declared here for the runtime core, which only passes declarations
// around; the declaration module defines it.
#pragma once

class DecNode;
