#include "tenancy/ModuleGrades.h"

#include "tenancy/Roles.h"

#include <algorithm>
#include <array>

namespace treplinor::tenancy {

namespace {

using Group = ModuleGroup;

// Where a gate accepts one of two keys, the lesser one is listed; the other comes from write access elsewhere.
constexpr std::array MODULES {
    ModuleGrade { "acasa", Group::Principal, "RRRRRRRRP", "" },
    ModuleGrade { "sanatate-asociatii", Group::Principal, "RR-------", "" },
    ModuleGrade { "portal-locatar", Group::Principal, "PPPPPPPPP", "" },
    ModuleGrade { "facturi", Group::Principal, "WWRRRRRWP", "" },
    ModuleGrade { "consumuri", Group::Principal, "WWRRRRRWP", "" },
    ModuleGrade { "transmite-index", Group::Principal, "WWPPPPPWP", "" }, // the resident_meter_submit switch decides
    ModuleGrade { "mesaje", Group::Principal, "WWWWRRWRP", "" },
    ModuleGrade { "interventii", Group::Principal, "WWWWRRWRP", "" },
    ModuleGrade { "urgente", Group::Principal, "WWRRRRRRR", "" },
    ModuleGrade { "documente", Group::Principal, "WWWWRRWWR", "" },
    ModuleGrade { "sondaje", Group::Principal, "WWWWRRWRP", "" },
    ModuleGrade { "calendar", Group::Administration, "WWWWRRWRR", "maintenance.view" },
    ModuleGrade { "apartamente", Group::Administration, "WWRRRRRR-", "apartments.manage" },
    ModuleGrade { "carte-imobil", Group::Administration, "WWRR-R-R-", "apartments.view" },
    ModuleGrade { "conducere", Group::Administration, "WWRRRRRRR", "apartments.view" },
    ModuleGrade { "subventii-primarie", Group::Administration, "WWR-RRRW-", "apartments.view" },
    ModuleGrade { "facturi-furnizori", Group::Administration, "WWR-RRRW-", "providers.view" },
    ModuleGrade { "intrare-facturi", Group::Administration, "WWR-RRRW-", "providers.view" },
    ModuleGrade { "repartizare", Group::Administration, "WWR-RRRW-", "bills.generate" },
    ModuleGrade { "analize", Group::Principal, "RRR-RRRR-", "reports.financial" },
    ModuleGrade { "alerte-anomalii", Group::Principal, "WWR-RRRW-", "reports.financial" },
    ModuleGrade { "intretinerea-mea", Group::Principal, "PPPPPPPPP", "" },
    ModuleGrade { "parametri-apartamente", Group::Administration, "WWR-RRRW-", "bills.generate" },
    ModuleGrade { "grupuri-apartamente", Group::Administration, "WWR-RRRW-", "bills.generate" },
    ModuleGrade { "coloane-tabel", Group::Administration, "WWR-RRRW-", "bills.generate" },
    ModuleGrade { "liste-plata", Group::Administration, "WWR-RRRW-", "bills.generate" },
    ModuleGrade { "declarare-persoane", Group::Administration, "WW-------", "declarations.manage" },
    ModuleGrade { "citiri-contoare", Group::Administration, "WWR-RRRW-", "meters.validate" }, // or meters.manage
    ModuleGrade { "verificare-citiri", Group::Administration, "WWR-RRRW-", "meters.validate" },
    ModuleGrade { "citiri-distribuitori", Group::Administration, "WWR-RRRW-", "meters.validate" }, // or meters.manage
    ModuleGrade { "incaseaza-plata", Group::Administration, "WW--W--W-", "payments.record_cash" }, // or payments.record_bank
    ModuleGrade { "asistent-ai", Group::Administration, "RRRRRRRR-", "reports.financial" },
    ModuleGrade { "asistent-operator", Group::Administration, "WW-----W-", "" },
    ModuleGrade { "lista-datornici", Group::Administration, "WWR-RRRW-", "reports.financial" },
    ModuleGrade { "penalizari", Group::Administration, "WWR-RR-W-", "bills.generate" },
    ModuleGrade { "reconciliere", Group::Administration, "WWR-RRRW-", "payments.record_bank" },
    ModuleGrade { "sedinte", Group::Administration, "WWWWWRWRP", "meetings.view" },
    ModuleGrade { "consultari-ag", Group::Administration, "WWWWWRWRP", "meetings.view" },
    ModuleGrade { "registru-hotarari", Group::Administration, "WWWWRRRRR", "meetings.view" },
    ModuleGrade { "modele-documente", Group::Administration, "WWRWRRRW-", "bills.generate" },
    ModuleGrade { "decontari", Group::Administration, "WWR-RR-W-", "accounting.view" },
    ModuleGrade { "parcari", Group::Administration, "WWRRRRRRP", "common_areas.manage" },
    ModuleGrade { "plati-furnizori", Group::Administration, "WWR-RRRW-", "providers.invoices.pay" },
    ModuleGrade { "executari-silite", Group::Administration, "WWR-RRRW-", "settings.manage" },
    ModuleGrade { "somatii-plata", Group::Administration, "WWR-RRRW-", "settings.manage" },
    ModuleGrade { "angajamente-plata", Group::Administration, "WWR-RRRW-", "settings.manage" },
    ModuleGrade { "buget-bvc", Group::Administration, "WWR-RRRW-", "reports.financial" },
    ModuleGrade { "membri-roluri", Group::Administration, "WW-------", "users.manage" },
    ModuleGrade { "angajati", Group::Administration, "WWR-RR-W-", "employees.view" },
    ModuleGrade { "registru-inventar", Group::Administration, "WWR-RRRR-", "settings.manage" },
    ModuleGrade { "declaratii-fiscale", Group::Administration, "WW-----W-", "accounting.view" },
    ModuleGrade { "avizier-online", Group::Administration, "WWWWRRWRR", "settings.manage" },
    ModuleGrade { "setari-asociatie", Group::Administration, "WW-------", "settings.manage" },
    ModuleGrade { "conectare-whatsapp", Group::Administration, "WW-------", "settings.manage" },
    ModuleGrade { "conectare-gmail", Group::Administration, "WW-------", "settings.manage" },
    ModuleGrade { "registru-casa", Group::Accounting, "WWR-WRRW-", "" },
    ModuleGrade { "chitante", Group::Accounting, "WWR-WRRW-", "" },
    ModuleGrade { "registre-banca", Group::Accounting, "WWR-RRRW-", "" },
    ModuleGrade { "conexiuni-banca", Group::Accounting, "WWR-RRRW-", "payments.record_bank" },
    ModuleGrade { "fonduri", Group::Accounting, "WWR-RRRW-", "" },
    ModuleGrade { "venituri", Group::Accounting, "WWR-RRRW-", "" },
    ModuleGrade { "registrul-jurnal", Group::Accounting, "WWR-RRRW-", "" },
    ModuleGrade { "repartizare-caldura", Group::Accounting, "WWR-RRRW-", "" },
    ModuleGrade { "rapoarte-contabile", Group::Accounting, "RRR-RRRR-", "reports.financial" },
    ModuleGrade { "raport-comitet", Group::Accounting, "RRR-RRRR-", "reports.financial" },
    ModuleGrade { "prognoza-trezorerie", Group::Accounting, "RRR-RRRR-", "accounting.view" },
    ModuleGrade { "costuri-ai", Group::Accounting, "RR-------", "accounting.view" },
    ModuleGrade { "predare-primire", Group::Accounting, "WWR-RRRW-", "accounting.view" },
    ModuleGrade { "benchmark", Group::Accounting, "RRR-RRRR-", "accounting.view" },
    ModuleGrade { "carte-tehnica", Group::Administration, "WWRRRRRR-", "apartments.view" },
    ModuleGrade { "cenzor-ai", Group::Accounting, "WW---W---", "accounting.view" },
    ModuleGrade { "perioade-contabile", Group::Accounting, "WWR-RWRR-", "accounting.audit_period" }, // or accounting.close_period
    ModuleGrade { "istoric-modificari", Group::Accounting, "RRR-RRR--", "audit.view" },
    ModuleGrade { "efactura-anaf", Group::Accounting, "WWR-RR-W-", "efactura.view" },
    ModuleGrade { "conectare-spv", Group::Accounting, "WWR-RR-R-", "efactura.view" },
    ModuleGrade { "emitere-factura", Group::Accounting, "WWR-RR-W-", "efactura.send" },
    ModuleGrade { "export-plati-banca", Group::Accounting, "WW--W--W-", "" },
};

}

std::span<ModuleGrade const> module_grades()
{
    return MODULES;
}

ModuleGrade const* find_module(std::string_view id)
{
    auto it = std::ranges::find(MODULES, id, &ModuleGrade::id);
    return it == MODULES.end() ? nullptr : &*it;
}

char grade_of(ModuleGrade const& module, std::string_view role)
{
    auto index = role_index(role);
    return index ? module.grades[*index] : '-';
}

}
