// Every record of the simulation, in one include.
#pragma once

#include "simulation/base/interval.h"
#include "simulation/records/company.h"
#include "simulation/records/customer.h"
#include "simulation/records/decisions.h"
#include "simulation/records/employee.h"
#include "simulation/records/equipment.h"
#include "simulation/records/external_factors.h"
#include "simulation/records/finance.h"
#include "simulation/records/game_setup.h"
#include "simulation/records/league.h"
#include "simulation/records/product.h"
#include "simulation/records/reports.h"
#include "simulation/records/rules.h"
#include "simulation/records/sim_config.h"
#include "simulation/records/views.h"
