// The one way the browser tests start Chromium: Debian's, headless, with a
// profile of its own that is removed afterwards, whatever happens.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

async function WithBrowser(chromium, work, extraArgs = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'staffplan-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', ...extraArgs],
  });
  try {
    return await work(browser);
  } finally {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

// Runs main, and ends the process with status 1 and the stack on a failure.
function RunMain(main) {
  main().catch((error) => {
    console.error(error && error.stack || String(error));
    process.exit(1);
  });
}

module.exports = {WithBrowser, RunMain};
