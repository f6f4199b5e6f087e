// Drives the companion page's controls in Chromium and reports, as JSON,
// what the page shows after each step: the answer, the practically optimal
// set, the answer's row and its exact cost; then the table copied as data,
// sorted by each column, and the page with scripts off. The C++ browser
// test decides what passes. Times are measured for the record, not judged.
//
// node drive_page.js CHROMIUM OUT.json PAGE STEPS.json
// STEPS.json: [{"cost": "driver", "value": "2445"}, {"reset": true}, ...]
'use strict';

const fs = require('fs');
const path = require('path');
const {WithBrowser, RunMain} = require('./browser');

// Runs inside the page: one step, and what the page then shows.
function Step(step) {
  const started = performance.now();
  if (step.reset) {
    document.getElementById('controls-reset').click();
  } else {
    const field = document.getElementById('cost-' + step.cost);
    field.value = step.value;
    field.dispatchEvent(new Event('input'));
  }
  const redrawMs = performance.now() - started;
  const row = document.querySelector('#summary tbody tr.recommended');
  return {
    step,
    redrawMs,
    answer: document.getElementById('answer').textContent,
    service: (document.getElementById('service') || {}).textContent || '',
    optimalSet: (document.getElementById('optimal-set') || {}).textContent || '',
    error: step.cost ? document.getElementById('cost-' + step.cost + '-error').textContent : '',
    rowDrivers: row ? row.querySelector('th').dataset.n : null,
    rowExact: row ? row.children[1].dataset.v : null,
    watchRows: document.querySelectorAll('#watch tbody tr').length,
    // The answer's ring on each cost chart: its count and where it is.
    rings: [...document.querySelectorAll('svg.cost')].map((svg) => {
      const ring = svg.querySelector('.answer-mark');
      return {
        chart: svg.getAttribute('class'),
        drivers: ring ? Number(ring.dataset.drivers) : null,
        cx: ring ? Number(ring.getAttribute('cx')) : null,
        cy: ring ? Number(ring.getAttribute('cy')) : null,
      };
    }),
    // The one-cost sweep's mark of the cost now set: where, and whether shown.
    sweepMarks: [...document.querySelectorAll('svg.sweep.wide .own-cost')].map((line) => ({
      x: Number(line.getAttribute('x1')),
      shown: line.style.display !== 'none',
    })),
  };
}

// Runs inside the page: the table copied, then sorted by every column.
async function TableData() {
  document.getElementById('copy-table').click();
  await new Promise((resolve) => setTimeout(resolve, 50));
  const heads = [...document.querySelectorAll('#summary thead th button.sort')];
  const sorted = heads.map((button, k) => {
    const orders = [];
    for (let click = 0; click < 2; ++click) {
      button.click();
      orders.push({
        sort: button.parentElement.getAttribute('aria-sort'),
        values: [...document.querySelectorAll('#summary tbody tr')].map((tr) => {
          const cell = tr.children[k];
          return cell.dataset.v !== undefined ? cell.dataset.v : cell.dataset.n;
        }),
      });
    }
    return orders;
  });
  return {tsv: window.copiedTable || '', sorted};
}

async function Main() {
  const [chromium, out, file, stepsFile] = process.argv.slice(2);
  const steps = JSON.parse(fs.readFileSync(stepsFile, 'utf8'));
  const result = {errors: []};
  await WithBrowser(chromium, async (browser) => {
    const page = await browser.newPage();
    page.on('pageerror', (error) => result.errors.push(error.message));
    const started = Date.now();
    await page.goto('file://' + path.resolve(file), {waitUntil: 'load', timeout: 120000});
    result.loadMs = Date.now() - started;
    result.steps = [];
    for (const step of steps) result.steps.push(await page.evaluate(Step, step));
    result.table = await page.evaluate(TableData);
    await page.close();
    const off = await browser.newPage();
    await off.setJavaScriptEnabled(false);
    await off.goto('file://' + path.resolve(file), {waitUntil: 'load', timeout: 120000});
    result.scriptsOff = await off.evaluate(() => ({
      answer: document.getElementById('answer').textContent,
    service: (document.getElementById('service') || {}).textContent || '',
      rows: document.querySelectorAll('#summary tbody tr').length,
      saysScriptsNeeded: !document.getElementById('controls-off').hidden &&
          document.getElementById('controls-off').getBoundingClientRect().height > 0,
      controlsShown: !document.getElementById('controls-on').hidden,
    }));
    await off.close();
  });
  fs.writeFileSync(out, JSON.stringify(result, null, 1));
}

RunMain(Main);
