/*
 * The do-nothing panel host's pipeline is the one CValuePipeline::None() returns, defined where
 * that class is complete.
 */
#include "measurement/CPanelHost.h"

#include "measurement/CValuePipeline.h"

CValuePipeline& CPanelHost::GetPipeline()
{
    return CValuePipeline::None();
}
