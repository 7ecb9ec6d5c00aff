/*
 * The do-nothing host gives the unattached pipeline of CValuePipeline::None().
 */
#include "measurement/CAdjustHost.h"

#include "measurement/CValuePipeline.h"

CValuePipeline& CAdjustHost::GetPipeline()
{
    return CValuePipeline::None();
}
