// Loads pages in Chromium over its DevTools protocol and reports, as JSON,
// what their rendered layout looks like at several window widths; prints
// pages to PDF on request. The C++ browser test decides what passes.
//
// node measure_page.js CHROMIUM OUT.json [--pdf PAGE PDF]... PAGE...
'use strict';

const fs = require('fs');
const path = require('path');
const {WithBrowser, RunMain} = require('./browser');

const kWidths = [390, 768, 1280];

// Runs inside the page: the rendered layout, measured.
function MeasureLayout() {
  const viewport = document.documentElement.clientWidth;
  const visible = (el) => {
    const r = el.getBoundingClientRect();
    const style = getComputedStyle(el);
    return r.width > 0 && r.height > 0 && style.display !== 'none' &&
        style.visibility !== 'hidden';
  };
  // A box that scrolls sideways and says so just before it.
  const scrollBoxOf = (el) => {
    for (let p = el.parentElement; p; p = p.parentElement) {
      const style = getComputedStyle(p);
      if (style.overflowX !== 'auto' && style.overflowX !== 'scroll') continue;
      const hint = p.previousElementSibling;
      const says = hint && hint.classList.contains('scroll-hint') && visible(hint) &&
          /прокручивается/.test(hint.textContent);
      return says ? p : null;
    }
    return null;
  };
  const describe = (el) => {
    const r = el.getBoundingClientRect();
    return `<${el.tagName.toLowerCase()} class="${el.getAttribute('class') || ''}"> ` +
        `${Math.round(r.left)}..${Math.round(r.right)}`;
  };
  const overflowing = [];
  for (const el of document.body.querySelectorAll('*')) {
    if (!visible(el)) continue;
    const r = el.getBoundingClientRect();
    if (r.left >= -0.5 && r.right <= viewport + 0.5) continue;
    if (scrollBoxOf(el)) continue;
    // Inside an svg only the svg's own box counts.
    if (el.ownerSVGElement) continue;
    overflowing.push(describe(el));
  }
  const charts = [];
  for (const svg of document.querySelectorAll('svg.chart')) {
    if (!visible(svg)) continue;
    const box = svg.getBoundingClientRect();
    const scale = svg.getScreenCTM().a;
    let smallest = Infinity;
    for (const text of svg.querySelectorAll('text')) {
      smallest = Math.min(smallest, parseFloat(getComputedStyle(text).fontSize) * scale);
    }
    const marks = (selector) => [...svg.querySelectorAll(selector)].map((el) => {
      const r = el.getBoundingClientRect();
      return {
        drivers: el.hasAttribute('data-drivers') ? Number(el.getAttribute('data-drivers')) : null,
        inside: r.left >= box.left - 0.5 && r.right <= box.right + 0.5 && r.height > 0,
      };
    });
    charts.push({
      classes: svg.getAttribute('class'),
      left: box.left,
      right: box.right,
      top: box.top + window.scrollY,
      bottom: box.bottom + window.scrollY,
      smallestFont: smallest,
      best: marks('.best-line, circle.best, .best-mark'),
      answer: marks('.answer-line, .answer-mark'),
    });
  }
  // The count column stays in view while the table scrolls sideways.
  let stickyCount = null;
  const table = document.querySelector('table.summary');
  const scroller = table && table.closest('.scroll');
  if (scroller && scroller.scrollWidth > scroller.clientWidth) {
    scroller.scrollLeft = scroller.scrollWidth;
    const cell = table.querySelector('tbody th');
    stickyCount = Math.abs(cell.getBoundingClientRect().left - scroller.getBoundingClientRect().left) < 2;
    scroller.scrollLeft = 0;
  }
  const headers = [...document.querySelectorAll('table.summary thead th')].map((th) => th.textContent);
  // The columns shown until more are asked for, and then.
  const shownHeaders = () =>
    [...document.querySelectorAll('table.summary thead th')].filter(visible).length;
  const toggle = document.getElementById('more-columns');
  const columnsShown = [shownHeaders()];
  if (toggle) {
    toggle.checked = true;
    columnsShown.push(shownHeaders());
    toggle.checked = false;
  }
  // The longest line of the answer box, in characters, as laid out: the
  // characters of each text block grouped by the line box they land on.
  let longestLine = 0;
  for (const block of document.querySelectorAll('.answer p, .answer caption, .answer th, .answer td')) {
    if (!visible(block)) continue;
    const lines = new Map();
    const walker = document.createTreeWalker(block, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      for (let i = 0; i < node.length; ++i) {
        const range = document.createRange();
        range.setStart(node, i);
        range.setEnd(node, i + 1);
        const r = range.getBoundingClientRect();
        if (r.width === 0 && r.height === 0) continue;
        const key = Math.round(r.bottom);
        lines.set(key, (lines.get(key) || 0) + 1);
      }
    }
    for (const n of lines.values()) longestLine = Math.max(longestLine, n);
  }
  // Where the first chart starts, in screens from the top of the page.
  const firstChart = [...document.querySelectorAll('svg.chart')].find(visible);
  const firstChartScreens = firstChart ?
      (firstChart.getBoundingClientRect().top + window.scrollY) / window.innerHeight : null;
  // Whether the table of what to watch must be scrolled to be read whole.
  const watch = document.querySelector('.answer .watch-box');
  const watchScrolls = watch ? watch.scrollWidth > watch.clientWidth : null;
  return {
    viewport,
    watchScrolls,
    documentWidth: document.documentElement.scrollWidth,
    overflowing,
    charts,
    stickyCount,
    headers,
    columnsShown,
    longestLine,
    firstChartScreens,
    bestShown: (document.getElementById('best') || {}).textContent || '',
    answerShown: (document.getElementById('answer') || {}).textContent || '',
  };
}

async function Main() {
  const [chromium, out, ...rest] = process.argv.slice(2);
  const pages = [];
  const pdfs = [];
  for (let i = 0; i < rest.length; ++i) {
    if (rest[i] === '--pdf') {
      pdfs.push({page: rest[i + 1], pdf: rest[i + 2]});
      i += 2;
    } else {
      pages.push(rest[i]);
    }
  }
  const results = [];
  await WithBrowser(chromium, async (browser) => {
    for (const file of pages) {
      for (const width of kWidths) {
        const page = await browser.newPage();
        await page.setViewport({width, height: 900});
        const start = Date.now();
        await page.goto('file://' + path.resolve(file), {waitUntil: 'load', timeout: 120000});
        const loadMs = Date.now() - start;
        const layout = await page.evaluate(MeasureLayout);
        // axe-core's rules once a page, at the desktop's width.
        let violations = null;
        if (width === kWidths[kWidths.length - 1]) {
          await page.addScriptTag({path: require.resolve('axe-core/axe.min.js')});
          violations = await page.evaluate(async () => {
            const found = await axe.run(document, {resultTypes: ['violations']});
            return found.violations.map((v) => ({
              id: v.id,
              nodes: v.nodes.slice(0, 3).map((n) => n.target.join(' ')),
            }));
          });
        }
        results.push({file, width, loadMs, bytes: fs.statSync(file).size, violations, ...layout});
        await page.close();
      }
    }
    for (const {page: file, pdf} of pdfs) {
      const page = await browser.newPage();
      await page.goto('file://' + path.resolve(file), {waitUntil: 'load', timeout: 120000});
      await page.pdf({path: pdf, preferCSSPageSize: true, printBackground: true});
      await page.close();
    }
  }, ['--hide-scrollbars']);
  fs.writeFileSync(out, JSON.stringify(results, null, 1));
}

RunMain(Main);
