/*
 * Keeps the chosen language and its lookup order, and tells registered observers when the language
 * is set. A requested language is narrowed to a supported one, the order is derived from the
 * result, and then the observers run. All of this lives in one state object built on first use,
 * which starts on the default language.
 */
#include "localisation/LocalizeService.h"

#include <algorithm>

namespace PelmoLib::Localize {
namespace {

struct ServiceState {
    std::vector<SystemLanguage> priorityLangNames;
    std::vector<ILocalizeObserver*> obs;
    SystemLanguage currLang = LocalizeService::TargetLangs().front();
};

ServiceState& State() {
    // Built on the first call, and its currLang initialiser calls TargetLangs(), so neither
    // depends on the initialisation order of globals.
    static ServiceState state;
    return state;
}

}  // namespace

std::vector<SystemLanguage> LocalizeService::CreateTargetLangs() {
    return {SystemLanguage::English, SystemLanguage::Chinese, SystemLanguage::Korean, SystemLanguage::Japanese};
}

const std::vector<SystemLanguage>& LocalizeService::TargetLangs() {
    static const std::vector<SystemLanguage> targetLangs = [] {
        auto langs = CreateTargetLangs();
        // The fallback keeps the list non-empty, which the front() calls on it rely on.
        return langs.empty() ? std::vector<SystemLanguage>{SystemLanguage::Japanese} : langs;
    }();
    return targetLangs;
}

SystemLanguage LocalizeService::CurrLang() { return State().currLang; }

const std::vector<SystemLanguage>& LocalizeService::PriorityLangNames() { return State().priorityLangNames; }

SystemLanguage LocalizeService::GetCurrentLang(SystemLanguage lang) {
    if (lang == SystemLanguage::ChineseSimplified || lang == SystemLanguage::ChineseTraditional) {
        lang = SystemLanguage::Chinese;
    }
    const auto& langs = TargetLangs();
    const auto found = std::find(langs.begin(), langs.end(), lang);
    return found != langs.end() ? *found : langs.front();
}

std::vector<SystemLanguage> LocalizeService::GetPriorityLangNames(SystemLanguage lang) {
    const auto defaultLang = TargetLangs().front();
    if (lang == defaultLang) {
        return {defaultLang};
    }
    return {lang, defaultLang};
}

void LocalizeService::ChangeLanguage(SystemLanguage lang) {
    auto& state = State();
    // Both fields are set before anyone is told, so an observer reads the new values.
    // ChineseTraditional, for example, gives Chinese and then [Chinese, English]. Setting the same
    // language again still notifies.
    state.currLang = GetCurrentLang(lang);
    state.priorityLangNames = GetPriorityLangNames(state.currLang);
    NotifyObservers();
}

void LocalizeService::AddObserver(ILocalizeObserver* ob) {
    auto& obs = State().obs;
    // A pointer registered twice is kept once, so it is told once a round.
    if (std::find(obs.begin(), obs.end(), ob) == obs.end()) {
        obs.push_back(ob);
    }
}

void LocalizeService::RemoveObserver(ILocalizeObserver* ob) {
    auto& obs = State().obs;
    obs.erase(std::remove(obs.begin(), obs.end(), ob), obs.end());
}

void LocalizeService::NotifyObservers() {
    // A copy, because observers may register or unregister while being told; one removed during the
    // round is not told any more.
    const auto obs = State().obs;
    for (auto* ob : obs) {
        const auto& current = State().obs;
        if (std::find(current.begin(), current.end(), ob) != current.end()) {
            ob->UpdateObserver();
        }
    }
}

}  // namespace PelmoLib::Localize
