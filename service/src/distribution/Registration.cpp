/*
 * Registers the invoice, parameter, group and distribution routes, handing the invoice and
 * distribution routes the same consumption source.
 */
#include "distribution/Registration.h"

#include "distribution/DistributionRoutes.h"
#include "invoices/InvoiceRoutes.h"
#include "parameters/GroupRoutes.h"
#include "parameters/ParameterRoutes.h"

namespace treplinor::distribution {

void register_invoices_and_distribution(routes::RouteRegistry& registry, app::ServiceContext& context)
{
    auto const& consumption = meters::stored_consumption();
    invoices::register_invoice_routes(registry, context, consumption);
    parameters::register_parameter_routes(registry, context);
    parameters::register_group_routes(registry, context);
    register_distribution_routes(registry, context, consumption);
}

}
