#pragma once

#include <cstdlib>

namespace vorlen::test
{

// Sets an environment variable of this process (and so of the processes it starts); null
// removes it.
inline void setEnvironment (const char* name, const char* value)
{
#ifdef _WIN32
    _putenv_s (name, value != nullptr ? value : "");
#else
    if (value != nullptr)
        setenv (name, value, 1);
    else
        unsetenv (name);
#endif
}

} // namespace vorlen::test
