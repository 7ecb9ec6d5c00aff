/*
 * The do-nothing pane host hands out the pipeline that CValuePipeline::None() returns.
 */
#include "measurement/CPaneHost.h"

#include "measurement/CValuePipeline.h"

CValuePipeline& CPaneHost::GetPipeline()
{
    return CValuePipeline::None();
}
