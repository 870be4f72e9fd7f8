// The silent host: a back end that shows nothing, plays nothing, has no input and a clock that
// only Sleep moves. winapi_start installs it when it is given none; a new back end starts
// from its table.
#pragma once

#include "winapi/host.h"

// The silent host with its clock at 0.
const WINAPI_HOST* silent_host_start();
