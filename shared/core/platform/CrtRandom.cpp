/*
 * Built on first use with seed 1; all callers advance one sequence.
 */
#include "core/platform/CrtRandom.h"

CrtRandom& CrtRandom::shared()
{
    static CrtRandom generator;
    return generator;
}
