// Runs inside the game's script before main: the data folder /save is a copy in memory of what the page keeps
// in IndexedDB. It is filled from there before the game starts, and copied back whenever the game has written a
// file (engine::PersistDataFolder). Without lasting storage (a private window, storage turned off) or with a
// full quota the game plays on with the copy in memory and the page says that progress is not kept.
(function () {
  "use strict";
  const page = window.tallowmere || { say: () => {} };
  let usable = true;
  let busy = false;
  let again = false;
  let waiting = [];

  function problem(text) {
    page.problems && page.problems.push(text);
    page.say(text);
    console.warn(text);
  }

  function fullQuota(error) {
    const name = error && (error.name || (error.target && error.target.error && error.target.error.name));
    return name === "QuotaExceededError";
  }

  function persist() {
    if (!usable) return;
    if (busy) {
      again = true;
      return;
    }
    busy = true;
    FS.syncfs(false, (error) => {
      busy = false;
      if (error) {
        problem(fullQuota(error)
          ? "Saving failed: this browser's storage for the page is full. The game plays on, but progress " +
            "since the last save is lost when the tab closes."
          : "Saving failed: the browser refused to store the save. The game plays on, but progress since " +
            "the last save is lost when the tab closes.");
      } else {
        page.saves = (page.saves || 0) + 1;
      }
      if (again) {
        again = false;
        persist();
        return;
      }
      const done = waiting;
      waiting = [];
      done.forEach((callback) => callback());
    });
  }

  Module.persistDataFolder = persist;
  page.persistThen = (callback) => {
    if (!usable) return callback();
    waiting.push(callback);
    persist();
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    FS.mkdir("/save");
    let storage = typeof indexedDB !== "undefined";
    if (storage) {
      try {
        FS.mount(IDBFS, {}, "/save");
      } catch (e) {
        storage = false;
      }
    }
    if (!storage) {
      usable = false;
      page.storage = "none";
      problem("This browser gives the page no lasting storage (a private window?): the game plays, but " +
              "nothing is saved once the tab closes.");
      return;
    }
    addRunDependency("tallowmere-save");
    FS.syncfs(true, (error) => {
      if (error) {
        usable = false;
        page.storage = "none";
        problem("This browser gives the page no lasting storage (a private window?): the game plays, but " +
                "nothing is saved once the tab closes.");
      } else {
        page.storage = "indexeddb";
      }
      removeRunDependency("tallowmere-save");
    });
  });
})();
